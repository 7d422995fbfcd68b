#include "scene/NodeNames.h"

#include <cstring>

namespace scene {
namespace {

// Names are taken from pages in pieces of this size; a longer name gets a piece of its own.
constexpr std::size_t kPiece = std::size_t{64} << 10;

// A length is kept in seven bits a byte, right before the name: the byte next to the
// name holds the lowest seven, and its top bit says whether a byte before it holds more.
constexpr unsigned char kMore = 0x80;
constexpr std::size_t kMostLengthBytes = (sizeof(std::size_t) * 8 + 6) / 7;

std::size_t LengthBytes(std::size_t length) {
    std::size_t bytes = 1;
    while (length >>= 7) ++bytes;
    return bytes;
}

// The empty name: a length of zero and the NUL.
constexpr char kEmpty[2] = {};

}  // namespace

const char* NodeNames::Keep(std::string_view name) {
    if (name.empty()) return kEmpty + 1;
    const std::size_t lengthBytes = LengthBytes(name.size());
    const std::size_t bytes = lengthBytes + name.size() + 1;
    char* at = nullptr;
    if (bytes > kPiece / 4) {
        at = static_cast<char*>(pages_.Take(bytes));
    } else {
        if (bytes > left_) {
            next_ = static_cast<char*>(pages_.Take(kPiece));
            left_ = kPiece;
        }
        at = next_;
        next_ += bytes;
        left_ -= bytes;
    }
    char* const kept = at + lengthBytes;
    std::size_t length = name.size();
    for (std::size_t i = 1; i <= lengthBytes; ++i, length >>= 7) {
        *(kept - i) = static_cast<char>((length & 0x7F) | (i < lengthBytes ? kMore : 0));
    }
    std::memcpy(kept, name.data(), name.size());
    kept[name.size()] = '\0';
    return kept;
}

std::string_view NodeNames::View(const char* kept) {
    std::size_t length = 0;
    const auto* byte = reinterpret_cast<const unsigned char*>(kept);
    for (std::size_t shift = 0; shift < 7 * kMostLengthBytes; shift += 7) {
        --byte;
        length |= std::size_t{*byte & 0x7Fu} << shift;
        if ((*byte & kMore) == 0) break;
    }
    return {kept, length};
}

}  // namespace scene
