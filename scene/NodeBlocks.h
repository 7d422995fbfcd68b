#pragma once
// The scene's nodes in blocks of their own size: nodes keep their addresses as the scene
// grows, a million of them cost a few thousand allocations, and none is lost to a
// container's block that holds a whole number of nodes with room to spare.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "scene/Pages.h"

namespace scene {

template <typename T>
class NodeBlocks {
public:
    NodeBlocks() = default;
    // The blocks taken from pages, which outlive these blocks.
    explicit NodeBlocks(Pages& pages) : pages_(&pages) {}
    static_assert(alignof(T) <= Pages::kAlignment, "pages hold the elements at their alignment");
    ~NodeBlocks() {
        for (std::size_t i = 0; i < size_; ++i) (*this)[i].~T();
        if (pages_ == nullptr) {
            for (Slot* block : blocks_) delete[] block;
        }
    }
    NodeBlocks(const NodeBlocks&) = delete;
    NodeBlocks& operator=(const NodeBlocks&) = delete;
    // The elements stay where they are, now owned by the other.
    NodeBlocks(NodeBlocks&& other) noexcept
        : pages_(other.pages_), blocks_(std::move(other.blocks_)), size_(other.size_) {
        other.blocks_.clear();
        other.size_ = 0;
    }
    NodeBlocks& operator=(NodeBlocks&&) = delete;

    template <typename... Args>
    T& EmplaceBack(Args&&... args) {
        if (size_ == blocks_.size() * kBlock) AddBlock();
        T* made = new (&blocks_.back()[size_ % kBlock]) T(std::forward<Args>(args)...);
        ++size_;
        return *made;
    }

    std::size_t Size() const { return size_; }
    T& operator[](std::size_t i) { return *std::launder(reinterpret_cast<T*>(&blocks_[i / kBlock][i % kBlock])); }
    const T& operator[](std::size_t i) const {
        return *std::launder(reinterpret_cast<const T*>(&blocks_[i / kBlock][i % kBlock]));
    }

private:
    // Small enough for the allocator's heap, so that small scenes stay cheap.
    static constexpr std::size_t kBlock = 256;
    struct alignas(T) Slot {
        unsigned char bytes[sizeof(T)];
    };

    void AddBlock() {
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(pages_ != nullptr ? static_cast<Slot*>(pages_->Take(sizeof(Slot) * kBlock)) : new Slot[kBlock]);
    }

    Pages* pages_ = nullptr;
    std::vector<Slot*> blocks_;
    std::size_t size_ = 0;
};

}  // namespace scene
