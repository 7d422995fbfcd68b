#pragma once
// UTF-8 as JSON readers and the table tools accept it.
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Bytes of the UTF-8 sequence at text[at] (1 for ASCII), 0 when the bytes there are not
// a well-formed one (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Appends the UTF-8 form of a code point; a surrogate half, which no UTF-8 text may
// hold, becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t point);

}  // namespace text
