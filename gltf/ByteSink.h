#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace gltf {

// Where a file's bytes go: a file or memory. False when they could not be taken.
using ByteSink = std::function<bool(const char* data, std::size_t size)>;

// Writes bytes over ones a sink took before, offset counted from the first byte it took;
// false when they could not be written. Only a file of our own or memory has one: bytes
// handed to a pipe or a device are gone.
using ByteRewrite = std::function<bool(std::uint64_t offset, const char* data, std::size_t size)>;

}  // namespace gltf
