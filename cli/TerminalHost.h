#pragma once
// The stand-in host of the command: the in-memory scene, with the progress display
// drawn on standard error when that is a terminal, and Ctrl-C as the host's cancel.
#include <ostream>

#include "scene/MemoryHost.h"

namespace cli {

class TerminalHost : public scene::MemoryHost {
public:
    TerminalHost(scene::Scene& scene, std::ostream& out, bool showProgress);

    int ProgressStart(const char* title, int showBar, ProgressCallback callback,
                      void* argument) override;
    void ProgressUpdate(int percent, int showBar = 1, const char* title = nullptr) override;
    void ProgressEnd() override;
    int GetCancel() override;

private:
    void Draw(int percent);

    std::ostream& out_;
    bool showProgress_;
    std::string title_;
};

}  // namespace cli
