#pragma once
#include <cstddef>
#include <functional>

namespace gltf {

// Where a file's bytes go: a file or memory. False when they could not be taken.
using ByteSink = std::function<bool(const char* data, std::size_t size)>;

}  // namespace gltf
