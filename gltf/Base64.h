#pragma once
// Base64 text of data that arrives in pieces, handed on in large blocks.
#include <cstddef>
#include <string>

#include "gltf/ByteSink.h"

namespace gltf {

class Base64Writer {
public:
    explicit Base64Writer(const ByteSink& sink) : sink_(sink) {}

    bool Add(const void* data, std::size_t size);
    // Encodes what is left, padded with '='; call once at the end.
    bool Finish();

private:
    void EncodeGroup(const unsigned char* group, std::size_t size);
    bool Drain(bool all);

    const ByteSink& sink_;
    unsigned char pending_[3] = {};
    std::size_t pendingSize_ = 0;
    std::string text_;
};

}  // namespace gltf
