/*
 * Tells PNG and JPEG files apart by their leading bytes, and either loads such a file whole or
 * only probes its start. Both uses go through ReadBytes, whose limit is what separates them, and
 * then through ImageKindOf, so they judge a file alike. Errors travel as text, an empty string
 * meaning success.
 */
#include "gltf/ImageFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/CFile.h"

namespace gltf {
namespace {

// PNG's eight-byte signature; JPEG's start-of-image marker and the marker after it.
constexpr std::string_view kPngSignature("\x89PNG\r\n\x1A\n", 8);
constexpr std::string_view kJpegStart("\xFF\xD8\xFF", 3);
constexpr std::size_t kSignatureBytes = 8;

// An error number of 0 would read as success, so it is reported as a general input/output error
// instead.
std::string SystemText(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error != 0 ? error : EIO);
}

const char kNotAnImage[] = "not a PNG or JPEG image: its first bytes are the signature of neither";

// Reads up to limit bytes (all of them for none); the error's text, or empty.
std::string ReadBytes(const std::string& path, std::size_t limit, std::string& bytes) {
    const cfile::File file = cfile::Open(path.c_str(), "rb");
    if (!file) return SystemText("cannot open", errno);
    // A failing fread need not set errno; clearing it keeps an older, unrelated error out of the
    // message below.
    errno = 0;
    char buffer[1 << 16];
    for (std::size_t got = 0; limit == 0 || bytes.size() < limit;) {
        const std::size_t wanted = limit == 0 ? sizeof buffer : std::min(sizeof buffer, limit - bytes.size());
        got = std::fread(buffer, 1, wanted, file.get());
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    if (std::ferror(file.get())) return SystemText("cannot read", errno);
    return {};
}

}  // namespace

std::optional<ImageKind> ImageKindOf(std::string_view bytes) {
    // substr stops at the end of shorter input, so an empty or two-byte file matches neither
    // signature instead of being read past its end.
    if (bytes.substr(0, kPngSignature.size()) == kPngSignature) return ImageKind::Png;
    if (bytes.substr(0, kJpegStart.size()) == kJpegStart) return ImageKind::Jpeg;
    return std::nullopt;
}

const char* MimeTypeOf(ImageKind kind) { return kind == ImageKind::Png ? "image/png" : "image/jpeg"; }

ImageFile ReadImageFile(const std::string& path) {
    ImageFile image;
    image.error = ReadBytes(path, 0, image.bytes);
    if (!image.error.empty()) return image;
    const std::optional<ImageKind> kind = ImageKindOf(image.bytes);
    if (!kind) {
        image.error = kNotAnImage;
        return image;
    }
    image.kind = *kind;
    return image;
}

std::string CheckImageFile(const std::string& path) {
    std::string head;
    std::string error = ReadBytes(path, kSignatureBytes, head);
    if (!error.empty()) return error;
    return ImageKindOf(head) ? std::string() : kNotAnImage;
}

}  // namespace gltf
