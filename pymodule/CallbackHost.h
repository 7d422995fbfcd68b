#pragma once
// The host interface over a scene the caller holds and callbacks for what the host
// shows: the progress display, its cancel and the redraw. There is no command panel.
#include <string>

#include "host/Interface.h"
#include "pymodule/HostCallbacks.h"

namespace pymodule {

class CallbackHost final : public Interface {
public:
    // root and library belong to the caller and outlive the host; materialDir is where
    // the table dialog starts.
    CallbackHost(INode* root, MtlBaseLib& library, std::string materialDir, Callbacks& callbacks)
        : root_(root), library_(library), materialDir_(std::move(materialDir)),
          callbacks_(callbacks) {}

    HostWindow AddRollupPage(HostModule module, int dialogId, HostDialogProc proc,
                             const char* title, std::intptr_t param = 0, unsigned long flags = 0,
                             int category = ROLLUP_CAT_STANDARD) override;
    void DeleteRollupPage(HostWindow page) override;

    INode* GetRootNode() override { return root_; }
    MtlBaseLib& GetSceneMtls() override { return library_; }
    // The material directory for APP_MATLIB_DIR, empty text for the others.
    const char* GetDir(int which) override;

    // The display always starts.
    int ProgressStart(const char* title, int showBar, ProgressCallback callback,
                      void* argument) override;
    void ProgressUpdate(int percent, int showBar = 1, const char* title = nullptr) override;
    void ProgressEnd() override;
    int GetCancel() override;

    void ForceCompleteRedraw(int doDisabled = 1) override;

    // Whether the run saw a cancel, and how many nodes it handled before: it asks once
    // before each node.
    bool Cancelled() const { return cancelled_; }
    long long HandledBeforeCancel() const { return handled_; }

private:
    INode* root_;
    MtlBaseLib& library_;
    std::string materialDir_;
    Callbacks& callbacks_;
    bool cancelled_ = false;
    long long handled_ = 0;
};

}  // namespace pymodule
