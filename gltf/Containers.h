#pragma once
// The two ways a glTF document is kept in one file.
#include "files/FileError.h"
#include "gltf/ByteSink.h"
#include "gltf/Document.h"

namespace gltf {

// The binary container: a header, the JSON chunk and the data chunk, each chunk padded
// to four bytes. None on success; a write error when the sink refused bytes (with
// errno as the sink left it) or the document is too large for the container.
// With rewrite, the JSON goes to the sink as it is made, after a header whose lengths are
// written over once they are known; without (a pipe), the JSON waits in a spool of the
// document's storage, since the header that states its length comes first.
files::FileError WriteBinary(const Document& document, const ByteSink& sink, const ByteRewrite& rewrite = {});

// JSON text with the data as a base64 data URI in its buffer.
files::FileError WriteEmbedded(const Document& document, const ByteSink& sink);

}  // namespace gltf
