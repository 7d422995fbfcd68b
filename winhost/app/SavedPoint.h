#pragma once
// Whether the scene differs from its file, followed through the depth of the undo stack:
// undone back to the depth it was saved at, the scene is as saved again, until a new
// step replaces the steps that led from there to the saved state.
#include <cstddef>

namespace winhost {

class SavedPoint {
public:
    void Saved(std::size_t depth) {
        saved_ = depth;
        depth_ = depth;
        reachable_ = true;
    }
    // Undo and redo: a move along the stack.
    void Moved(std::size_t depth) { depth_ = depth; }
    // Any other change of depth: new steps on top of the current one, or a cleared stack.
    void Changed(std::size_t depth) {
        if (depth <= depth_ || saved_ > depth_) reachable_ = false;
        depth_ = depth;
    }
    std::size_t Depth() const { return depth_; }
    bool Modified() const { return !reachable_ || depth_ != saved_; }

private:
    std::size_t saved_ = 0;
    std::size_t depth_ = 0;
    bool reachable_ = true;
};

}  // namespace winhost
