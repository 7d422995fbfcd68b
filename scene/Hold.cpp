/*
 * Groups recorded changes into steps that can be undone and redone. Put collects changes in open_
 * while a group is open, and accepting the outermost group moves them to undo_ as one step. Undo
 * and Redo then pass whole steps between the two stacks, and both refuse while a group is open.
 * groupStarts_ holds the size of open_ at each Begin, which tells where each nested group's
 * changes start.
 */
#include "host/Hold.h"

#include <utility>

HOST_CORE_API Hold theHold;

RestoreObj::~RestoreObj() = default;

Hold::Hold() = default;
Hold::~Hold() = default;

void Hold::Begin() { groupStarts_.push_back(open_.size()); }

void Hold::Accept(const char* label) {
    if (groupStarts_.empty()) return;
    groupStarts_.pop_back();
    // An inner group's changes simply become part of the group around it.
    if (!groupStarts_.empty() || open_.empty()) return;
    undo_.push_back(Step{label ? label : "", std::move(open_)});
    open_.clear();
    // The undone steps started from a state that this new step has replaced.
    redo_.clear();
}

void Hold::Cancel() {
    if (groupStarts_.empty()) return;
    const std::size_t start = groupStarts_.back();
    groupStarts_.pop_back();
    // Takes back the innermost group only, newest change first, since a later change may rest on
    // an earlier one.
    while (open_.size() > start) {
        open_.back()->Restore(0);
        open_.pop_back();
    }
}

int Hold::Holding() const { return groupStarts_.empty() ? 0 : 1; }

void Hold::Put(std::unique_ptr<RestoreObj> change) {
    if (Holding() && change) open_.push_back(std::move(change));
}

RestoreObj* Hold::LastPut() {
    // A group that has recorded nothing yet gives null, even when the group around it has changes.
    if (groupStarts_.empty() || open_.size() == groupStarts_.back()) return nullptr;
    return open_.back().get();
}

bool Hold::Undo() {
    if (Holding() || undo_.empty()) return false;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        (*change)->Restore(1);
    }
    redo_.push_back(std::move(step));
    return true;
}

bool Hold::Redo() {
    if (Holding() || redo_.empty()) return false;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    for (auto& change : step.changes) change->Redo();
    undo_.push_back(std::move(step));
    return true;
}

std::size_t Hold::UndoCount() const { return undo_.size(); }
std::size_t Hold::RedoCount() const { return redo_.size(); }

std::string Hold::UndoLabel() const { return undo_.empty() ? std::string() : undo_.back().label; }
std::string Hold::RedoLabel() const { return redo_.empty() ? std::string() : redo_.back().label; }

void Hold::Clear() {
    open_.clear();
    groupStarts_.clear();
    undo_.clear();
    redo_.clear();
}
