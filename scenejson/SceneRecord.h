#pragma once
// What a scene file held when its scene was read: the form of its document and nodes
// (the order of their keys, unknown keys), which the writer writes again; and, for a
// file read by its bytes, where each node's material stands in them. The writer
// compares the scene, as it is when it writes, with this record: while the two differ in
// node materials alone, the file's bytes are written with only the changed materials put
// in. No change to the scene needs to know of it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "scenejson/FileForm.h"
#include "scenejson/MaterialSplice.h"
#include "scenejson/SceneSplice.h"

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

// What the writer writes of a node but its material, at its place in the node order, as
// a number; a scene's digest is the sum of its nodes', so a reader adds each node as it
// is done with it.
std::uint64_t NodeDigest(const scene::Node& node);

class SceneRecord {
public:
    // The record of scene, just read from text with form.
    SceneRecord(const scene::Scene& scene, SceneForm form);
    // The record of scene, just read by its bytes from the file at path, as stamp says
    // it was; splices as the fast reader found them, one per node in the node order, and
    // nodesDigest the sum of the nodes' NodeDigest.
    SceneRecord(const scene::Scene& scene, SceneForm form, std::string path, const FileStamp& stamp,
                std::vector<MaterialSplice> splices, std::uint64_t nodesDigest);

    // Whether this is the record of scene's read.
    bool Of(const scene::Scene& scene) const;
    const SceneForm& Form() const { return form_; }

    // Whether the file's bytes may be written for scene: scene was read by its bytes,
    // this is the record of that read, and scene differs from what the file held in node
    // materials alone: the same nodes with the same names, objects, wire colours and
    // flags, no detail, no unit, the same library of names and the same library folder. Then the
    // nodes whose materials changed, in the order of their places in the file; none
    // when the scene is to be written anew.
    std::optional<std::vector<NodeIndex>> ChangedMaterials(const scene::Scene& scene) const;

    const std::string& Path() const { return path_; }
    const FileStamp& Stamp() const { return stamp_; }
    const std::vector<MaterialSplice>& Splices() const { return splices_; }

private:
    std::weak_ptr<const int> scene_;
    SceneForm form_;
    // Empty for a scene read from text.
    std::string path_;
    FileStamp stamp_;
    std::vector<MaterialSplice> splices_;
    std::vector<std::string> materials_;
    std::string materialLibraryDir_;
    // Of everything the writer writes of the nodes but their materials.
    std::uint64_t nodesDigest_ = 0;
};

}  // namespace scenejson
