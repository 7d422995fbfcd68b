#pragma once
// UTF-8 as JSON readers, the drawing reader and the table tools accept it.
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// Bytes of the UTF-8 sequence at text[at] (1 for ASCII), 0 when the bytes there are not
// a well-formed one (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Whether every byte of text belongs to a well-formed sequence.
bool IsUtf8(std::string_view text);

// The code point of the well-formed sequence of `length` bytes at text[at]
// (Utf8SequenceLength).
char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length);

// Appends the UTF-8 form of a code point; a surrogate half, which no UTF-8 text may
// hold, becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t point);

}  // namespace text
