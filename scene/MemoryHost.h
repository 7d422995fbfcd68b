#pragma once
#include <string>

#include "host/Interface.h"
#include "scene/Scene.h"

namespace scene {

// The host over an in-memory scene, for the command line and as the base of a host
// with a real window system, which puts its own rollout pages and progress display in.
// Its progress display always starts and shows nothing; the user never cancels.
class MemoryHost : public Interface {
public:
    explicit MemoryHost(Scene& scene) : scene_(scene) {}
    virtual ~MemoryHost() = default;
    MemoryHost(const MemoryHost&) = delete;
    MemoryHost& operator=(const MemoryHost&) = delete;

    // There is no command panel here: no page is made.
    HostWindow AddRollupPage(HostModule module, int dialogId, HostDialogProc proc,
                             const char* title, std::intptr_t param = 0, unsigned long flags = 0,
                             int category = ROLLUP_CAT_STANDARD) override;
    void DeleteRollupPage(HostWindow page) override;

    INode* GetRootNode() override { return &scene_.Root(); }
    MtlBaseLib& GetSceneMtls() override { return scene_.Library(); }
    // The scene's material-library directory for APP_MATLIB_DIR, empty text for others.
    // The text stays valid until the directory changes.
    const char* GetDir(int which) override;

    int ProgressStart(const char* title, int showBar, ProgressCallback callback,
                      void* argument) override;
    void ProgressUpdate(int percent, int showBar = 1, const char* title = nullptr) override;
    void ProgressEnd() override;
    int GetCancel() override;

    void ForceCompleteRedraw(int doDisabled = 1) override;

    Scene& GetScene() { return scene_; }

private:
    Scene& scene_;
    std::string dir_;
};

}  // namespace scene
