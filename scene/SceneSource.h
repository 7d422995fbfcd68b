#pragma once
// The file a scene was read from, as it was then: a scene whose file is still so is
// written back by the file's bytes, with only the changed materials put in.
#include <cstdint>
#include <string>
#include <vector>

#include "scene/MaterialSplice.h"

namespace scene {

// What tells one state of a file from another without reading it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStamp& other) const {
        return size == other.size && modifiedNs == other.modifiedNs && device == other.device &&
               inode == other.inode;
    }
};

struct SceneSource {
    std::string path;
    FileStamp stamp;
    // One per node, in the scene's node order.
    std::vector<MaterialSplice> splices;
};

}  // namespace scene
