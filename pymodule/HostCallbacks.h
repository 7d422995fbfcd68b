#pragma once
// What a host written in another language answers for the run: the boxes, the open
// dialog, the progress display with its cancel, and the redraw.
#include <exception>
#include <functional>
#include <string>

namespace pymodule {

// Each may be left empty: it then answers as a user who does nothing would (No, no
// file, never cancelled).
struct HostCallbacks {
    // The table file picked in a dialog that starts in initialDir; empty for a cancel.
    std::function<std::string(const std::string& initialDir)> chooseTable;
    // A Yes/No question, given the box's whole text ("...\nContinue?"); true for Yes.
    std::function<bool(const std::string& text)> ask;
    std::function<void(const std::string& text)> showError;
    std::function<void(const std::string& text)> showInfo;
    // What the host says beside a box, as the command does on standard error: the file
    // and the system's reason behind "Error opening file!", a path too long to take.
    std::function<void(const std::string& text)> note;
    std::function<void(const std::string& title)> progressStart;
    std::function<void(int percent)> progressUpdate;
    std::function<void()> progressEnd;
    // Asked once before each node while the progress display is up.
    std::function<bool()> cancelled;
    std::function<void()> redraw;
};

// The callbacks as the run calls them. The run throws nothing and expects answers, so
// the first exception a callback throws is kept, and from then on every question is
// answered so that the run ends soonest (No, no file, cancelled); Rethrow hands the
// exception to the caller once the run is over.
class Callbacks {
public:
    explicit Callbacks(HostCallbacks callbacks) : callbacks_(std::move(callbacks)) {}

    std::string ChooseTable(const std::string& initialDir);
    bool Ask(const std::string& text);
    void ShowError(const std::string& text);
    void ShowInfo(const std::string& text);
    void Note(const std::string& text);
    void ProgressStart(const std::string& title);
    void ProgressUpdate(int percent);
    void ProgressEnd();
    bool Cancelled();
    void Redraw();

    // Runs a callback of the caller's own under the same rule; false when it threw now
    // or an earlier one had.
    bool Guard(const std::function<void()>& call);
    bool Failed() const { return static_cast<bool>(failure_); }
    // Throws the kept exception, if any.
    void Rethrow() const;

private:
    HostCallbacks callbacks_;
    std::exception_ptr failure_;
};

}  // namespace pymodule
