#pragma once
#include <string>
#include <vector>

#include "host/Interface.h"
#include "scene/Scene.h"

namespace scene {

struct ProgressStartCall {
    std::string title;
    int showBar = 0;
    ProgressCallback callback = nullptr;
    void* argument = nullptr;
    // False when the display was told to refuse.
    bool started = false;
};

struct ProgressUpdateCall {
    int percent = 0;
    int showBar = 0;
    bool hasTitle = false;
    std::string title;
};

// Everything the progress display was asked to show, in order.
struct ProgressLog {
    std::vector<ProgressStartCall> starts;
    std::vector<ProgressUpdateCall> updates;
    int ends = 0;
    long cancelPolls = 0;
    // Between a start that was granted and its end.
    bool showing = false;

    std::vector<int> Percents() const;
};

// The host over an in-memory scene, for tests and the command line. A host with a real
// window system derives from it and puts its own rollout pages in.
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

    // Script of the progress display: refuse every start from now on, or not.
    void RefuseProgressStart(bool refuse = true) { refuseStart_ = refuse; }
    // The next `polls` cancel queries answer no, every one after them yes. Negative:
    // never cancel (the default).
    void CancelAfterPolls(long polls);

    const ProgressLog& Progress() const { return progress_; }
    int RedrawCount() const { return redraws_; }
    Scene& GetScene() { return scene_; }

private:
    Scene& scene_;
    std::string dir_;
    ProgressLog progress_;
    bool refuseStart_ = false;
    long pollsBeforeCancel_ = -1;
    long pollsSinceScript_ = 0;
    int redraws_ = 0;
};

}  // namespace scene
