// Writes every sample scene as .glb and .gltf into a folder, for the validator.
//   gltf_write_samples FOLDER
#include <cstdio>
#include <filesystem>
#include <string>

#include "SampleScenes.h"
#include "gltf/GltfFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gltf_write_samples FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Files of samples that are gone would be validated again.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    int status = 0;
    for (const gltf_samples::Sample& sample : gltf_samples::Samples()) {
        const auto scene = sample.make();
        for (const auto& [extension, container] :
             {std::pair{".glb", gltf::Container::Binary}, std::pair{".gltf", gltf::Container::Embedded}}) {
            const gltf::GltfWriteResult written =
                gltf::WriteGltfFile(*scene, folder + "/" + sample.name + extension, container);
            if (!written) {
                std::fprintf(stderr, "%s\n", written.error.Text().c_str());
                status = 1;
            }
        }
    }
    return status;
}
