#pragma once
// The names of a scene's nodes, packed one after another in the scene's pages: each its
// bytes and a NUL behind its length, so that a name shorter than 128 bytes costs its
// length and two bytes, where an std::string in every node took 32 however short.
#include <cstddef>
#include <string_view>

#include "scene/Pages.h"

namespace scene {

class NodeNames {
public:
    explicit NodeNames(Pages& pages) : pages_(pages) {}
    NodeNames(const NodeNames&) = delete;
    NodeNames& operator=(const NodeNames&) = delete;

    // A copy of name, NUL-terminated, for the scene's life; the empty name takes no room.
    const char* Keep(std::string_view name);
    // The whole name Keep gave, NULs inside it included.
    static std::string_view View(const char* kept);

private:
    Pages& pages_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace scene
