// Writes every sample scene and sample drawing as .glb and .gltf, in every merge mode,
// into a folder, for the validator.
//   gltf_write_samples FOLDER DRAWING...
#include <cstdio>
#include <filesystem>
#include <string>

#include "SampleScenes.h"
#include "dxf/DrawingFile.h"
#include "gltf/GltfFile.h"

namespace {

// Writes six files for one scene, three merge modes times two containers. A failed write is
// printed and the rest are still tried; the result is 1 if any failed, otherwise 0.
int WriteAllWays(const scene::Scene& scene, const std::string& folder, const std::string& name) {
    int status = 0;
    for (gltf::Merge merge : {gltf::Merge::Layer, gltf::Merge::Material, gltf::Merge::None}) {
        for (const auto& [extension, container] :
             {std::pair{".glb", gltf::Container::Binary}, std::pair{".gltf", gltf::Container::Embedded}}) {
            const std::string path = folder + "/" + name + "-" + gltf::NameOf(merge) + extension;
            const gltf::GltfWriteResult written = gltf::WriteGltfFile(scene, path, container, {merge});
            if (!written) {
                std::fprintf(stderr, "%s\n", written.error.Text().c_str());
                status = 1;
            }
        }
    }
    return status;
}

}  // namespace

// Exits with 2 when no folder is given, 1 when any drawing could not be read or any file written,
// and 0 otherwise. FOLDER is deleted with all it holds before writing, so it must be one kept for
// this output alone.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gltf_write_samples FOLDER DRAWING...\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Files of samples that are gone would be validated again.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int status = 0;
    for (const gltf_samples::Sample& sample : gltf_samples::Samples()) {
        status |= WriteAllWays(*sample.make(), folder, sample.name);
    }
    // The file name without folder and extension names the output: plans/office.dxf gives files
    // that begin with office-. Names need to differ from each other and from the samples' names to
    // keep their own files.
    for (int i = 2; i < argc; ++i) {
        const dxf::DrawingReadResult read = dxf::ReadDrawingFile(argv[i]);
        if (!read) {
            std::fprintf(stderr, "%s\n", read.error.Text().c_str());
            status = 1;
            continue;
        }
        status |= WriteAllWays(*read.scene, folder, std::filesystem::path(argv[i]).stem().string());
    }
    return status;
}
