#pragma once
// The two ways a glTF document is kept in one file.
#include <string>

#include "gltf/ByteSink.h"
#include "gltf/Document.h"

namespace gltf {

// The binary container: a header, the JSON chunk and the data chunk, each chunk padded
// to four bytes. Empty on success, otherwise why not.
std::string WriteBinary(const Document& document, const ByteSink& sink);

// JSON text with the data as a base64 data URI in its buffer.
std::string WriteEmbedded(const Document& document, const ByteSink& sink);

}  // namespace gltf
