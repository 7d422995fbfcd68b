#include "scene/FileForm.h"

#include "scene/ExtraMembers.h"

namespace scene {

KeyOrder KeyOrder::Of(std::initializer_list<int> codes) {
    KeyOrder order;
    for (int code : codes) order.Append(code);
    return order;
}

int KeyOrder::Size() const {
    int size = 0;
    while (size < kMaxKeys && At(size) != 0) ++size;
    return size;
}

bool KeyOrder::Contains(int code) const {
    for (int i = 0, n = Size(); i < n; ++i) {
        if (At(i) == code) return true;
    }
    return false;
}

void KeyOrder::Append(int code) {
    const int size = Size();
    if (size == kMaxKeys) return;
    packed_ |= static_cast<std::uint64_t>(code & 0xF) << (4 * size);
}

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
