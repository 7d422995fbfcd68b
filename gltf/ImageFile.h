#pragma once
// The images a material's texture names: PNG or JPEG, told by the first bytes of the file
// (its signature), never by its name, as glTF takes no other kind.
#include <optional>
#include <string>
#include <string_view>

namespace gltf {

enum class ImageKind { Png, Jpeg };

// The kind the bytes begin as; none for neither.
std::optional<ImageKind> ImageKindOf(std::string_view bytes);

// "image/png", "image/jpeg".
const char* MimeTypeOf(ImageKind kind);

struct ImageFile {
    std::string bytes;
    ImageKind kind = ImageKind::Png;
    // Empty when the file was read and is an image; otherwise what is wrong with it:
    // "cannot open: No such file or directory", "not a PNG or JPEG image".
    std::string error;

    explicit operator bool() const { return error.empty(); }
};

ImageFile ReadImageFile(const std::string& path);

// Whether the file opens and begins as an image, reading no more than its signature;
// empty when it does, otherwise the error ReadImageFile would give.
std::string CheckImageFile(const std::string& path);

}  // namespace gltf
