/*
 * Keeps per-node and document form records that are made only on demand, so lookups of what was
 * never recorded fall back to defaults.
 */
#include "scenejson/FileForm.h"

#include "scenejson/ExtraMembers.h"

namespace scenejson {

bool KeyOrder::Contains(int code) const {
    for (int i = 0, n = Size(); i < n; ++i) {
        if (At(i) == code) return true;
    }
    return false;
}

// Defaulted here, where ExtraMembers is complete: unique_ptr cannot delete the type the header
// only declares.
ExtraMembersPtr::ExtraMembersPtr() = default;
ExtraMembersPtr::~ExtraMembersPtr() = default;
ExtraMembersPtr::ExtraMembersPtr(ExtraMembersPtr&&) noexcept = default;
ExtraMembersPtr& ExtraMembersPtr::operator=(ExtraMembersPtr&&) noexcept = default;

ExtraMembers& ExtraMembersPtr::GetOrCreate() {
    if (!members_) members_ = std::make_unique<ExtraMembers>();
    return *members_;
}

bool ExtraMembers::Has(const std::string& key) const {
    for (const auto& member : members) {
        if (member.key == key) return true;
    }
    return false;
}

// Fills any gap with default forms: Node(3) on an empty store makes 0 to 3.
NodeForm& SceneForm::Node(std::size_t index) {
    while (nodes_.Size() <= index) nodes_.EmplaceBack();
    return nodes_[index];
}

const NodeForm& SceneForm::Of(std::size_t index) const {
    // Shared by every index past the end, so asking never grows the store.
    static const NodeForm kWritersOwn;
    return index < nodes_.Size() ? nodes_[index] : kWritersOwn;
}

}  // namespace scenejson
