#include "gltf/Containers.h"

#include <cerrno>
#include <cstdint>
#include <limits>

#include "gltf/Base64.h"
#include "gltf/JsonWriter.h"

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

// The data in the order the buffer views place it: vertices, indices, textured
// vertices, then the images when the buffer holds them.
bool WriteData(const Document& document, ImagePlace images, const ByteSink& sink) {
    const GeometryBuffer& buffer = document.buffer;
    if (!buffer.Vertices().WriteTo(sink) || !buffer.Indices().WriteTo(sink) ||
        !buffer.TexturedVertices().WriteTo(sink)) {
        return false;
    }
    if (images != ImagePlace::InBuffer) return true;
    for (const ImageFile& image : document.images) {
        if (!image.bytes.empty() && !sink(image.bytes.data(), image.bytes.size())) return false;
    }
    return true;
}

// The header, with the file's length and the JSON chunk's.
std::string Header(std::uint32_t total, std::uint32_t jsonChunk) {
    std::string header;
    AppendWord(header, kMagic);
    AppendWord(header, kVersion);
    AppendWord(header, total);
    AppendWord(header, jsonChunk);
    AppendWord(header, kJsonChunk);
    return header;
}

// what: "scene" for the whole file, "scene's data" for what it knows before the JSON.
files::FileError WithinTheContainer(std::uint64_t total, const char* what) {
    if (total <= std::numeric_limits<std::uint32_t>::max()) return {};
    files::FileError error;
    error.kind = files::FileErrorKind::Write;
    error.detail = std::string("the ") + what + " needs " + std::to_string(total) + " bytes, more than a .glb file can hold";
    return error;
}

bool WriteBinaryJson(const Document& document, const ByteSink& sink) {
    JsonWriter json(sink);
    WriteJson(document, json, ImagePlace::InBuffer, [](JsonWriter&) {});
    return json.Flush();
}

bool WriteDataChunk(const Document& document, std::uint64_t data, const ByteSink& sink) {
    std::string head;
    AppendWord(head, static_cast<std::uint32_t>(Padded(data)));
    AppendWord(head, kBinChunk);
    const std::string zeros(Padded(data) - data, '\0');
    return sink(head.data(), head.size()) && WriteData(document, ImagePlace::InBuffer, sink) &&
           sink(zeros.data(), zeros.size());
}

// A scratch file's failure, or the sink's.
files::FileError CannotWrite(const Document& document) {
    const int failure = document.buffer.Failure();
    return failure ? ScratchError(failure) : files::SystemError(files::FileErrorKind::Write, errno);
}

}  // namespace

files::FileError WriteBinary(const Document& document, const ByteSink& sink, const ByteRewrite& rewrite) {
    const std::uint64_t data = BufferBytes(document, ImagePlace::InBuffer);
    const std::uint64_t dataChunk = data > 0 ? 8 + Padded(data) : 0;
    if (files::FileError refused = WithinTheContainer(20 + dataChunk, "scene's data")) return refused;
    std::uint64_t jsonSize = 0;
    const ByteSink counted = [&sink, &jsonSize](const char* bytes, std::size_t size) {
        jsonSize += size;
        return sink(bytes, size);
    };
    Spool text(document.storage);
    const ByteSink spooled = [&text](const char* bytes, std::size_t size) {
        text.Append(bytes, size);
        return true;
    };
    if (rewrite ? !sink(Header(0, 0).data(), 20) || !WriteBinaryJson(document, counted)
                : !WriteBinaryJson(document, spooled)) {
        return CannotWrite(document);
    }
    if (!rewrite) jsonSize = text.Size();
    const std::uint64_t jsonChunk = Padded(jsonSize);
    const std::uint64_t total = 20 + jsonChunk + dataChunk;
    if (files::FileError refused = WithinTheContainer(total, "scene")) return refused;
    const std::string header = Header(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(jsonChunk));
    const std::string padding(jsonChunk - jsonSize, ' ');
    if ((!rewrite && (!sink(header.data(), header.size()) || !text.WriteTo(sink))) ||
        !sink(padding.data(), padding.size())) {
        return text.Failure() ? ScratchError(text.Failure()) : CannotWrite(document);
    }
    if (data > 0 && !WriteDataChunk(document, data, sink)) return CannotWrite(document);
    // The file's length and the JSON chunk's, side by side after the magic and version.
    if (rewrite && !rewrite(8, header.data() + 8, 8)) return CannotWrite(document);
    return {};
}

files::FileError WriteEmbedded(const Document& document, const ByteSink& sink) {
    JsonWriter json(sink);
    // The data goes into the buffer's "uri" as the text reaches it, never held as text.
    WriteJson(document, json, ImagePlace::DataUri, [&document](JsonWriter& buffer) {
        buffer.Key("uri").StreamedString("data:application/octet-stream;base64,", [&document](const ByteSink& out) {
            Base64Writer base64(out);
            const ByteSink encode = [&base64](const char* bytes, std::size_t size) { return base64.Add(bytes, size); };
            return WriteData(document, ImagePlace::DataUri, encode) && base64.Finish();
        });
    });
    return json.Flush() ? files::FileError{} : CannotWrite(document);
}

}  // namespace gltf
