#include "gltf/NodeLayout.h"

#include <cmath>
#include <cstddef>

#include "scene/ScenePlace.h"

namespace gltf {
namespace {

using scene::Transform;

// (x, y, z) to (x, z, -y): a quarter turn back about X.
const Transform kZUpToYUp{{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};

double ColumnDot(const Transform& t, std::size_t a, std::size_t b) {
    return t.m[a * 4] * t.m[b * 4] + t.m[a * 4 + 1] * t.m[b * 4 + 1] + t.m[a * 4 + 2] * t.m[b * 4 + 2];
}

}  // namespace

bool IsTrs(const Transform& t) {
    for (double v : t.m) {
        if (!std::isfinite(v)) return false;
    }
    if (t.m[3] != 0 || t.m[7] != 0 || t.m[11] != 0 || t.m[15] != 1) return false;
    double length[3];
    for (std::size_t a = 0; a < 3; ++a) {
        length[a] = std::sqrt(ColumnDot(t, a, a));
        if (!(length[a] > 0)) return false;
    }
    constexpr double kRightAngle = 1e-6;
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t b = a + 1; b < 3; ++b) {
            if (std::fabs(ColumnDot(t, a, b)) > kRightAngle * length[a] * length[b]) return false;
        }
    }
    return true;
}

std::string PlaceOf(const scene::Scene& scene, const scene::Node& node) {
    return scene::NodePlace(scene::PositionsOf(scene.Root(), &node));
}

namespace {

// The children a node shows, in order: its own, then, when placements are expanded, those
// of the definition it places; nodes that others place are not among them.
class ShownChildren {
public:
    ShownChildren(const scene::Node& node, const std::vector<bool>& placed, bool expand)
        : own_(node.Children()), placed_(placed) {
        const scene::NodeDetail* detail = node.Detail();
        if (expand && detail && detail->placesBlock) through_ = detail->placesBlock->Children();
    }

    std::size_t Size() const { return own_.size() + through_.size(); }
    // None for a child that others place.
    const scene::Node* At(std::size_t i) const {
        const scene::Node* child = i < own_.size() ? own_[i] : through_[i - own_.size()];
        return placed_[child->Index()] ? nullptr : child;
    }

private:
    scene::NodeList own_;
    scene::NodeList through_;
    const std::vector<bool>& placed_;
};

// By node index: renders, or shows a node below it that is kept. Without recursion, and
// a definition placed many times is looked at once. Nodes come after their parents, so
// taking them last first finds most children done already.
}  // namespace

std::vector<bool> KeptNodes(const scene::Scene& scene, const std::vector<bool>& placed, bool expand) {
    const std::size_t count = scene.NodeCount();
    std::vector<bool> kept(count, false);
    std::vector<bool> entered(count, false);
    struct Frame {
        const scene::Node* node;
        std::size_t next;  // the first child not looked at
    };
    std::vector<Frame> stack;
    for (std::size_t i = count; i-- > 0;) {
        if (entered[i]) continue;
        entered[i] = true;
        stack.push_back({&scene.NodeAt(i), 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const ShownChildren children(*top.node, placed, expand);
            const scene::Node* child = nullptr;
            for (; top.next < children.Size() && !child; ++top.next) {
                const scene::Node* shown = children.At(top.next);
                if (shown && !entered[shown->Index()]) child = shown;
            }
            if (child) {
                // A node shown inside itself (refused before any write) counts as not kept here.
                entered[child->Index()] = true;
                stack.push_back({child, 0});
                continue;
            }
            bool keep = top.node->IsRenderable();
            for (std::size_t c = 0; c < children.Size() && !keep; ++c) {
                const scene::Node* shown = children.At(c);
                keep = shown && kept[shown->Index()];
            }
            kept[top.node->Index()] = keep;
            stack.pop_back();
        }
    }
    return kept;
}

namespace {

class LayoutWalker {
public:
    LayoutWalker(const LayoutWalk& walk, const LayoutVisitor& visit)
        : walk_(walk), visit_(visit), kept_(*walk.kept) {}

    bool Run(std::uint64_t start) {
        // A node whose children are yet to be listed, with what they take from it.
        std::vector<Family> stack;
        const Pending top = Lay(*walk_.top, {nullptr, start, nullptr, nullptr}, true);
        if (!ok_) return false;
        if (!top.node) return true;
        stack.emplace_back();
        if (!List(top, stack.back())) return false;
        while (!stack.empty()) {
            Family& family = stack.back();
            if (family.next == family.pending.size()) {
                stack.pop_back();
                continue;
            }
            const Pending parent = family.pending[family.next++];
            stack.emplace_back();
            if (!List(parent, stack.back())) return false;
        }
        return true;
    }

private:
    // A node with kept children, and what they take from it.
    struct Pending {
        const scene::Node* node;  // none: nothing below it to list
        std::uint64_t value;
        const Transform* meshPlace;
        const Transform* drawing;
    };
    struct Family {
        std::vector<Pending> pending;  // its members that have children, in order
        std::size_t next = 0;
    };

    bool HasKeptChildren(const scene::Node& node) const {
        const ShownChildren children(node, *walk_.placed, walk_.expandPlacements);
        for (std::size_t c = 0; c < children.Size(); ++c) {
            const scene::Node* shown = children.At(c);
            if (shown && kept_[shown->Index()]) return true;
        }
        return false;
    }

    // Hands the node to the visitor; answers what its children take from it.
    Pending Lay(const scene::Node& node, const Pending& parent, bool first) {
        const scene::NodeDetail* detail = node.Detail();
        const bool own = walk_.isRoot || !first;
        Transform local = detail && detail->transform && own ? *detail->transform : Transform{};
        if (parent.meshPlace) local = parent.meshPlace->Then(local);
        LaidNode laid{&node, nullptr, nullptr, parent.drawing, node.IsRenderable() && own, HasKeptChildren(node)};
        const bool fits = IsTrs(local);
        if (!fits) laid.meshPlace = &walk_.keep->emplace_back(local);
        const Transform stated = fits ? local : Transform{};
        const Transform turned = walk_.isRoot && first ? kZUpToYUp.Then(stated) : stated;
        if (!turned.IsIdentity()) laid.matrix = &turned;
        // Where it is in the drawing: its parent's place, then its own transform.
        if (walk_.drawings && (own || &node == &walk_.scene->Root()) && detail && detail->transform) {
            laid.drawing = &walk_.keep->emplace_back(laid.drawing ? laid.drawing->Then(*detail->transform)
                                                                  : *detail->transform);
        }
        std::uint64_t value = 0;
        ok_ = visit_(laid, parent.value, value);
        if (!laid.hasChildren) return {nullptr, value, nullptr, nullptr};
        return {&node, value, laid.meshPlace, laid.drawing};
    }

    bool List(const Pending& parent, Family& family) {
        const ShownChildren children(*parent.node, *walk_.placed, walk_.expandPlacements);
        for (std::size_t c = 0; c < children.Size(); ++c) {
            const scene::Node* child = children.At(c);
            if (!child || !kept_[child->Index()]) continue;
            const Pending laid = Lay(*child, parent, false);
            if (!ok_) return false;
            if (laid.node) family.pending.push_back(laid);
        }
        return true;
    }

    const LayoutWalk& walk_;
    const LayoutVisitor& visit_;
    const std::vector<bool>& kept_;
    bool ok_ = true;
};

}  // namespace

bool WalkLayout(const LayoutWalk& walk, std::uint64_t start, const LayoutVisitor& visit) {
    return LayoutWalker(walk, visit).Run(start);
}

NodeLayout LayOut(const scene::Scene& scene, const std::vector<bool>& placed, bool expandPlacements,
                  bool drawings) {
    NodeLayout layout;
    constexpr std::uint64_t kNone = ~std::uint64_t{0};
    const std::vector<bool> kept = KeptNodes(scene, placed, expandPlacements);
    const LayoutWalk walk{&scene, &placed, &kept, &scene.Root(), true, expandPlacements, drawings, &layout.transforms};
    // About every node of the scene is laid out.
    layout.nodes.reserve(scene.NodeCount());
    WalkLayout(walk, kNone, [&layout](const LaidNode& laid, std::uint64_t parent, std::uint64_t& value) {
        value = layout.nodes.size();
        NodeLayout::Written& written = layout.nodes.emplace_back();
        written.node = laid.node;
        if (laid.matrix) written.matrix = *laid.matrix;
        written.meshPlace = laid.meshPlace;
        written.drawing = laid.drawing;
        written.renders = laid.renders;
        if (parent != kNone) layout.nodes[parent].children.push_back(value);
        return true;
    });
    return layout;
}

}  // namespace gltf
