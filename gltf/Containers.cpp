#include "gltf/Containers.h"

#include <cerrno>
#include <cstdint>
#include <limits>

#include "gltf/Base64.h"

namespace gltf {
namespace {

constexpr std::uint32_t kMagic = 0x46546C67;  // "glTF"
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinChunk = 0x004E4942;

// The container's numbers are little-endian, as are the machines we build for.
void AppendWord(std::string& out, std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((word >> shift) & 0xFFu);
}

std::uint64_t Padded(std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; }

// The data in the order the buffer views place it: vertices, indices, texture
// coordinates, then each image, padded to four bytes.
template <typename Write>
bool WriteData(const Document& document, const Write& write) {
    const std::vector<std::uint32_t>& indices = document.buffer.Indices();
    const std::vector<float>& uvs = document.buffer.Uvs();
    if (!document.buffer.WriteVertices(write) || !write(indices.data(), indices.size() * sizeof(std::uint32_t)) ||
        !write(uvs.data(), uvs.size() * sizeof(float))) {
        return false;
    }
    const char zeros[3] = {};
    for (const std::string& image : document.images) {
        if (!write(image.data(), image.size()) || !write(zeros, Document::Padded(image.size()) - image.size()))
            return false;
    }
    return true;
}

files::FileError CannotWrite() { return files::SystemError(files::FileErrorKind::Write, errno); }

}  // namespace

files::FileError WriteBinary(const Document& document, const ByteSink& sink) {
    const std::string& text = document.json;
    const std::string padding(Padded(text.size()) - text.size(), ' ');
    const std::uint64_t jsonChunk = text.size() + padding.size();
    const std::uint64_t data = document.BufferBytes();
    const std::uint64_t total = 12 + 8 + jsonChunk + (data > 0 ? 8 + Padded(data) : 0);
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        files::FileError error;
        error.kind = files::FileErrorKind::Write;
        error.detail = "the scene needs " + std::to_string(total) + " bytes, more than a .glb file can hold";
        return error;
    }
    std::string head;
    AppendWord(head, kMagic);
    AppendWord(head, kVersion);
    AppendWord(head, static_cast<std::uint32_t>(total));
    AppendWord(head, static_cast<std::uint32_t>(jsonChunk));
    AppendWord(head, kJsonChunk);
    if (!sink(head.data(), head.size()) || !sink(text.data(), text.size()) ||
        !sink(padding.data(), padding.size())) {
        return CannotWrite();
    }
    if (data == 0) return {};
    std::string binHead;
    AppendWord(binHead, static_cast<std::uint32_t>(Padded(data)));
    AppendWord(binHead, kBinChunk);
    const char zeros[3] = {};
    const auto write = [&](const void* bytes, std::size_t size) {
        return size == 0 || sink(static_cast<const char*>(bytes), size);
    };
    if (!sink(binHead.data(), binHead.size()) || !WriteData(document, write) ||
        !write(zeros, Padded(data) - data)) {
        return CannotWrite();
    }
    return {};
}

files::FileError WriteEmbedded(const Document& document, const ByteSink& sink) {
    const std::string& json = document.json;
    if (document.BufferBytes() == 0) return sink(json.data(), json.size()) ? files::FileError{} : CannotWrite();
    // The buffer is the document's last member: its object is reopened before the last
    // three closing brackets and the data streamed into it, never held as text.
    const std::string uri = ",\"uri\":\"data:application/octet-stream;base64,";
    Base64Writer base64(sink);
    const auto write = [&](const void* bytes, std::size_t size) { return base64.Add(bytes, size); };
    const std::string end = "\"}]}";
    if (!sink(json.data(), json.size() - 3) || !sink(uri.data(), uri.size()) ||
        !WriteData(document, write) || !base64.Finish() ||
        !sink(end.data(), end.size())) {
        return CannotWrite();
    }
    return {};
}

}  // namespace gltf
