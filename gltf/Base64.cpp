/*
 * Turns bytes that arrive in pieces of any size into Base64 text for a sink. Add encodes whole
 * groups of three and holds back one or two leftover bytes for the next call; Finish pads those
 * and sends the text still waiting. Drain passes text on only from 65536 characters up, unless it
 * is asked for everything.
 */
#include "gltf/Base64.h"

namespace gltf {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kBlock = 1 << 16;

}  // namespace

void Base64Writer::EncodeGroup(const unsigned char* group, std::size_t size) {
    // A single byte 0x4D gives the sextets 19 and 16, so "TQ==".
    const unsigned bits = (unsigned{group[0]} << 16) | (size > 1 ? unsigned{group[1]} << 8 : 0u) |
                          (size > 2 ? unsigned{group[2]} : 0u);
    text_ += kAlphabet[(bits >> 18) & 63u];
    text_ += kAlphabet[(bits >> 12) & 63u];
    text_ += size > 1 ? kAlphabet[(bits >> 6) & 63u] : '=';
    text_ += size > 2 ? kAlphabet[bits & 63u] : '=';
}

bool Base64Writer::Drain(bool all) {
    if (!all && text_.size() < kBlock) return true;
    const bool taken = text_.empty() || sink_(text_.data(), text_.size());
    text_.clear();
    return taken;
}

bool Base64Writer::Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (pendingSize_ > 0 && pendingSize_ < 3 && i < size) pending_[pendingSize_++] = bytes[i++];
    // Held bytes go first, or the output would be out of order.
    if (pendingSize_ == 3) {
        EncodeGroup(pending_, 3);
        pendingSize_ = 0;
    }
    for (; i + 3 <= size; i += 3) {
        EncodeGroup(bytes + i, 3);
        if (!Drain(false)) return false;
    }
    while (i < size) pending_[pendingSize_++] = bytes[i++];
    return Drain(false);
}

bool Base64Writer::Finish() {
    if (pendingSize_ > 0) EncodeGroup(pending_, pendingSize_);
    pendingSize_ = 0;
    return Drain(true);
}

}  // namespace gltf
