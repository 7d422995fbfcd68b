#pragma once
// The two pairs of the run, each closed on every way out: the undo group is taken back
// unless the run accepted it, and the progress display is ended unless the run ended
// it, so the run can end the display first and then accept the group.
#include "host/HostTypes.h"

class Interface;

namespace translate {

// An undo group, open from construction until Accept; cancelled when left open.
class UndoGroup {
public:
    UndoGroup();
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

    // Closes the group as one undo step under label.
    void Accept(const char* label);

private:
    bool open_ = true;
};

// The host's progress display, up from a granted Start until End.
class ProgressDisplay {
public:
    explicit ProgressDisplay(Interface& host) : host_(host) {}
    ~ProgressDisplay();
    ProgressDisplay(const ProgressDisplay&) = delete;
    ProgressDisplay& operator=(const ProgressDisplay&) = delete;

    // False when the host refused the display.
    bool Start(const char* title, int showBar, ProgressCallback callback, void* argument);
    void End();

private:
    Interface& host_;
    bool showing_ = false;
};

}  // namespace translate
