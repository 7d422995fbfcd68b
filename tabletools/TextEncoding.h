#pragma once
// How the bytes of a table are encoded, as far as the table tools need to know: the
// marks editors put in front of a file, wide encodings told by their zero bytes, UTF-8
// sequences and the Windows code page that many tables are saved in.
#include <cstddef>
#include <string>
#include <string_view>

namespace tabletools {

// An encoding whose text holds zero bytes between the letters of plain ASCII.
enum class WideEncoding { None, Utf16Le, Utf16Be, Utf32Le, Utf32Be };

struct EncodingGuess {
    WideEncoding encoding = WideEncoding::None;
    // Told by a byte-order mark rather than by the pattern of zero bytes.
    bool byMark = false;
};

// The first bytes of a file that a guess looks at.
constexpr std::size_t kEncodingHeadSize = 4096;

// head: the first bytes of a file.
EncodingGuess GuessWideEncoding(std::string_view head);

// "UTF-16 LE", ...
const char* NameOf(WideEncoding encoding);

extern const std::string_view kUtf8Mark;
bool StartsWithUtf8Mark(std::string_view text);

bool IsUtf8(std::string_view text);

// The code point of a well-formed sequence (text::Utf8SequenceLength) of `length` bytes at text[at].
char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length);

// Windows-1252 text as UTF-8; the five bytes the code page leaves undefined become the
// control characters of the same number, as the system's conversion does.
std::string FromWindows1252(std::string_view text);

}  // namespace tabletools
