/*
 * Turns a scene into a glTF document and sends its bytes either to a string or to a file. Both
 * routes build the whole Document first and stop at its error, so no output is begun for a scene
 * that cannot be written. They then share WriteDocument, which sees the destination only through
 * two callbacks: a sink that appends and a rewrite that overwrites bytes already sent.
 */
#include "gltf/GltfFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "files/AtomicFile.h"
#include "files/Extensions.h"
#include "gltf/Containers.h"
#include "gltf/Document.h"

namespace gltf {
namespace {

files::FileError WriteDocument(const Document& document, Container container, const ByteSink& sink,
                               const ByteRewrite& rewrite) {
    return container == Container::Binary ? WriteBinary(document, sink, rewrite) : WriteEmbedded(document, sink);
}

// Seeks back into a file of our own, so that a .glb's JSON is written once, straight into
// it; none for a pipe or a device.
ByteRewrite RewriteOf(std::FILE* file) {
    // Taken before the document's first byte, since offsets count from there: with start 100,
    // offset 20 seeks to 120. A failed ftell also gives -1, and so an empty function.
    const long start = files::CanWriteOver(file) ? std::ftell(file) : -1;
    if (start < 0) return {};
    return [file, start](std::uint64_t offset, const char* data, std::size_t size) {
        // Cleared so that a failure which sets no errno does not show an older one.
        errno = 0;
        return std::fseek(file, start + static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fwrite(data, 1, size, file) == size;
    };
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
    const ByteRewrite rewrite = [&](std::uint64_t offset, const char* data, std::size_t size) {
        // Replaces size bytes with as many, so what follows keeps its offset.
        result.bytes.replace(static_cast<std::size_t>(offset), size, data, size);
        return true;
    };
    result.error = WriteDocument(document, container, sink, rewrite);
    return result;
}

GltfWriteResult WriteGltfFile(const scene::Scene& scene, const std::string& path, Container container,
                              const WriteOptions& options) {
    Document document(Storage::Spilled);
    files::FileError error = BuildDocument(scene, options, document);
    if (error) {
        // BuildDocument is not given the path, so it is added here.
        error.file = path;
        return {error};
    }
    return {files::WriteFileAtomically(path, [&](std::FILE* file) {
        const ByteSink sink = [file](const char* data, std::size_t size) {
            errno = 0;
            return std::fwrite(data, 1, size, file) == size;
        };
        return WriteDocument(document, container, sink, RewriteOf(file));
    })};
}

}  // namespace gltf
