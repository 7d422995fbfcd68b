#pragma once
// The JSON grammar on raw bytes, exactly as strict as the scene file reader's library:
// the fast reader checks with it what it takes, and keeps unknown values as their bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace scenejson {

constexpr std::size_t kNoJson = std::string_view::npos;

inline bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where a value may end: white space, a separator, a closing bracket or the text's end.
bool EndsJsonValue(std::string_view text, std::size_t at);

// The end of the string whose opening quote is at text[at], kNoJson when it breaks the
// grammar (a control character, an escape the grammar lacks, a lone surrogate). With
// out, its unescaped text is appended there. The bytes must be valid UTF-8 already.
std::size_t ScanJsonString(std::string_view text, std::size_t at, std::string* out = nullptr);

// The end of the string at text[at] when it holds no escape, so that its bytes between
// the quotes are its text; kNoJson otherwise, also for a string ScanJsonString takes.
std::size_t ScanPlainJsonString(std::string_view text, std::size_t at);

// The end of the number that starts at text[at], kNoJson when none starts there.
std::size_t ScanJsonNumber(std::string_view text, std::size_t at);

// The end of the value that starts at text[at], of any depth; kNoJson when it breaks the
// grammar. Duplicate keys are part of a value, as they were read.
std::size_t ScanJsonValue(std::string_view text, std::size_t at);

// The number's text read as an unsigned integer: false for a sign, a fraction, an
// exponent or a value above limit.
bool ReadJsonUnsigned(std::string_view number, unsigned long long limit, unsigned long long& value);

}  // namespace scenejson
