#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/HostTypes.h"

// One recorded change that can be taken back and made again.
class HOST_CORE_API RestoreObj {
public:
    virtual ~RestoreObj();
    virtual void Restore(int isUndo) = 0;
    virtual void Redo() = 0;
};

// The host's undo system. Changes made between Begin and Accept are recorded and
// become one step on the undo stack, under Accept's label.
class HOST_CORE_API Hold {
public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    void Begin();
    // Closes the outermost group as one undo step; an empty group leaves no step.
    void Accept(const char* label);
    // Takes back what the open group recorded and closes it without a step.
    void Cancel();
    // Non-zero while a group is open: changes must then be recorded with Put.
    int Holding() const;
    // Outside a group the change is dropped: there is nothing to record it in.
    void Put(std::unique_ptr<RestoreObj> change);
    // The change put last into the innermost open group, none when that group has none
    // yet; lets a caller grow its own last change instead of putting one per edit.
    RestoreObj* LastPut();

    // The host's side of the stack. False when there is no step, or while a group is open.
    bool Undo();
    bool Redo();
    std::size_t UndoCount() const;
    std::size_t RedoCount() const;
    // Label of the step that Undo would take back; empty when there is none.
    std::string UndoLabel() const;
    // Label of the step that Redo would make again; empty when there is none.
    std::string RedoLabel() const;
    // Forgets every step, and any open group with what it recorded.
    void Clear();

private:
    struct Step {
        std::string label;
        std::vector<std::unique_ptr<RestoreObj>> changes;
    };
    // Changes of the open groups, oldest first; groupStarts_ holds where each
    // nested group begins in it, so a Cancel takes back only its own group.
    std::vector<std::unique_ptr<RestoreObj>> open_;
    std::vector<std::size_t> groupStarts_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

extern HOST_CORE_API Hold theHold;
