#include "scene/NodeNames.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace scene {
namespace {

using Length = std::uint32_t;

// Names are taken from pages in pieces of this size; a longer name gets a piece of its own.
constexpr std::size_t kPiece = std::size_t{64} << 10;

// The empty name, behind its length of zero.
constexpr char kEmpty[sizeof(Length) + 1] = {};

}  // namespace

const char* NodeNames::Keep(std::string_view name) {
    if (name.empty()) return kEmpty + sizeof(Length);
    if (name.size() > Length(-1)) throw std::length_error("a node name longer than 4 GB");
    const std::size_t bytes = sizeof(Length) + name.size() + 1;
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
    const auto length = static_cast<Length>(name.size());
    std::memcpy(at, &length, sizeof length);
    std::memcpy(at + sizeof length, name.data(), name.size());
    at[sizeof length + name.size()] = '\0';
    return at + sizeof length;
}

std::string_view NodeNames::View(const char* kept) {
    Length length = 0;
    std::memcpy(&length, kept - sizeof length, sizeof length);
    return {kept, length};
}

}  // namespace scene
