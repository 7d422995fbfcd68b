#pragma once
// The host interface over an in-memory scene, with the command panel's rollouts, the
// status bar's progress display and the node view of a real window system.
#include <functional>
#include <string>

#include "scene/MemoryHost.h"

namespace winhost {

class RollupPanel;
class StatusBar;

class WinHost : public scene::MemoryHost {
public:
    WinHost(scene::Scene& scene, RollupPanel& panel, StatusBar& status,
            std::function<void()> redraw);

    HostWindow AddRollupPage(HostModule module, int dialogId, HostDialogProc proc,
                             const char* title, std::intptr_t param = 0, unsigned long flags = 0,
                             int category = ROLLUP_CAT_STANDARD) override;
    void DeleteRollupPage(HostWindow page) override;
    // A material-library folder that does not exist is told in the status bar, and the
    // scene's own folder given in its place.
    const char* GetDir(int which) override;

    int ProgressStart(const char* title, int showBar, ProgressCallback callback,
                      void* argument) override;
    void ProgressUpdate(int percent, int showBar = 1, const char* title = nullptr) override;
    void ProgressEnd() override;
    // Esc pressed while the progress is shown.
    int GetCancel() override;

    void ForceCompleteRedraw(int doDisabled = 1) override;

private:
    RollupPanel& panel_;
    StatusBar& status_;
    std::function<void()> redraw_;
    std::string fallback_;
};

}  // namespace winhost
