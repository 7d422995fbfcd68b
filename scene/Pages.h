#pragma once
// Memory for the many small things of a scene (nodes, their details, meshes), taken from
// the system in regions that grow with the scene: a small scene stays small, a large one
// gets its memory in large pages where the system has them, as the kernel's clearing and
// mapping of fresh 4 KiB pages was a fifth of reading a large drawing. Nothing taken is
// given back before the scene goes.
#include <cstddef>
#include <vector>

namespace scene {

class Pages {
public:
    static constexpr std::size_t kAlignment = 16;

    Pages() = default;
    ~Pages();
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    // Room for bytes, aligned to kAlignment.
    void* Take(std::size_t bytes);
    // What was taken so far, with the ends of regions left unused.
    std::size_t Taken() const { return reserved_ - left_; }

private:
    struct Region {
        void* base;
        std::size_t size;
        bool mapped;  // from the system's own mapping, not the heap
    };

    Region& Reserve(std::size_t bytes);

    std::vector<Region> regions_;
    unsigned char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace scene
