#pragma once
// The two ways a glTF document is kept in one file.
#include "files/FileError.h"
#include "gltf/ByteSink.h"
#include "gltf/Document.h"

namespace gltf {

// The binary container: a header, the JSON chunk and the data chunk, each chunk padded
// to four bytes. None on success; a write error when the sink refused bytes (with
// errno as the sink left it) or the document is too large for the container.
files::FileError WriteBinary(const Document& document, const ByteSink& sink);

// JSON text with the data as a base64 data URI in its buffer.
files::FileError WriteEmbedded(const Document& document, const ByteSink& sink);

}  // namespace gltf
