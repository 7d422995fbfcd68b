#pragma once
// Memory for the many small things of a scene (nodes, their details and names, meshes),
// taken from the system in regions that grow with the scene: a small scene stays small,
// a large one makes a few hundred allocations. Nothing taken is given back before the
// scene goes. The regions are ordinary pages: large pages (MADV_HUGEPAGE) were tried,
// and on a machine that clears memory as it hands it out they made the same read take
// from 0.7 to 1.4 s from run to run, where ordinary pages took 0.6 to 0.9 s.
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

private:
    struct Region {
        void* base;
        std::size_t size;
    };

    Region& Reserve(std::size_t bytes);

    std::vector<Region> regions_;
    unsigned char* next_ = nullptr;
    std::size_t left_ = 0;
    std::size_t reserved_ = 0;
};

}  // namespace scene
