#pragma once
// How the bytes of a table are encoded, as far as the table tools need to know: the
// marks editors put in front of a file and wide encodings told by their zero bytes.
// UTF-8 and the Windows code page that many tables are saved in are text's (text/).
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

}  // namespace tabletools
