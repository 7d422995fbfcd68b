#pragma once
// What a scene file held when its scene was read by its bytes. The writer compares the
// scene, as it is when it writes, with this record: while the two differ in node
// materials alone, the file's bytes are written with only the changed materials put in.
// No change to the scene needs to know of it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "scenejson/MaterialSplice.h"

namespace scenejson {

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

class SceneRecord {
public:
    // The record of scene, just read from the file at path, as stamp says it was;
    // splices as the fast reader found them, one per node in the scene's node order.
    SceneRecord(const scene::Scene& scene, std::string path, const FileStamp& stamp,
                std::vector<MaterialSplice> splices);

    // Whether scene is the scene this records, and differs from what the file held in
    // node materials alone: the same nodes with the same names, objects, wire colours
    // and flags, no detail, the same library of names and the same library folder.
    bool Describes(const scene::Scene& scene) const;

    const std::string& Path() const { return path_; }
    const FileStamp& Stamp() const { return stamp_; }
    const std::vector<MaterialSplice>& Splices() const { return splices_; }

private:
    std::weak_ptr<const int> scene_;
    std::string path_;
    FileStamp stamp_;
    std::vector<MaterialSplice> splices_;
    std::vector<std::string> materials_;
    std::string materialLibraryDir_;
    // Of everything the writer writes of the nodes but their materials.
    std::uint64_t nodesDigest_ = 0;
};

}  // namespace scenejson
