/*
 * Finds key codes and extra members by scanning in order, and creates the extra members only on
 * first use.
 */
#include "scene/FileForm.h"

#include "scene/ExtraMembers.h"

namespace scene {

bool KeyOrder::Contains(int code) const {
    for (int i = 0, n = Size(); i < n; ++i) {
        if (At(i) == code) return true;
    }
    return false;
}

// Defined here, where ExtraMembers is a complete type that can be destroyed.
ExtraMembersPtr::ExtraMembersPtr() = default;
ExtraMembersPtr::~ExtraMembersPtr() = default;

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

}  // namespace scene
