#include "gltf/GltfFile.h"

#include <cerrno>
#include <cstdio>

#include "files/AtomicFile.h"
#include "files/Extensions.h"
#include "gltf/Containers.h"
#include "gltf/Document.h"

namespace gltf {
namespace {

files::FileError WriteDocument(const Document& document, Container container, const ByteSink& sink) {
    return container == Container::Binary ? WriteBinary(document, sink) : WriteEmbedded(document, sink);
}

}  // namespace

std::optional<Container> ContainerFor(std::string_view path) {
    if (files::EndsInAnyCase(path, ".glb")) return Container::Binary;
    if (files::EndsInAnyCase(path, ".gltf")) return Container::Embedded;
    return std::nullopt;
}

GltfBytes WriteGltfBytes(const scene::Scene& scene, Container container, const WriteOptions& options) {
    GltfBytes result;
    Document document;
    result.error = BuildDocument(scene, options, document);
    if (result.error) return result;
    const ByteSink sink = [&](const char* data, std::size_t size) {
        result.bytes.append(data, size);
        return true;
    };
    result.error = WriteDocument(document, container, sink);
    return result;
}

GltfWriteResult WriteGltfFile(const scene::Scene& scene, const std::string& path, Container container,
                              const WriteOptions& options) {
    Document document(Storage::Spilled);
    files::FileError error = BuildDocument(scene, options, document);
    if (error) {
        error.file = path;
        return {error};
    }
    return {files::WriteFileAtomically(path, [&](std::FILE* file) {
        const ByteSink sink = [file](const char* data, std::size_t size) {
            errno = 0;
            return std::fwrite(data, 1, size, file) == size;
        };
        return WriteDocument(document, container, sink);
    })};
}

}  // namespace gltf
