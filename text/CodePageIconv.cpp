#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "text/CodePageConversion.h"

namespace text {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// One converter kept open: a drawing names one code page, for all its names.
class Converter {
public:
    Converter() = default;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() { Close(); }

    // None when the system has no converter for the page.
    iconv_t* For(int codePage) {
        if (codePage != codePage_) {
            Close();
            const std::string name = "CP" + std::to_string(codePage);
            handle_ = iconv_open("UTF-8", name.c_str());
            // iconv_open says it failed with (iconv_t) -1.
            open_ = reinterpret_cast<std::intptr_t>(handle_) != -1;
            codePage_ = codePage;
        }
        return open_ ? &handle_ : nullptr;
    }

private:
    void Close() {
        if (open_) iconv_close(handle_);
        open_ = false;
        codePage_ = 0;
    }

    iconv_t handle_{};
    bool open_ = false;
    int codePage_ = 0;
};

bool ConvertWithIconv(int codePage, std::string_view bytes, std::string& utf8) {
    thread_local Converter converter;
    iconv_t* const open = converter.For(codePage);
    if (open == nullptr) return false;
    const iconv_t handle = *open;
    iconv(handle, nullptr, nullptr, nullptr, nullptr);
    // iconv takes a pointer to non-const input, though it does not write through it.
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char output[256];
    while (inLeft > 0) {
        char* out = output;
        std::size_t outLeft = sizeof output;
        const std::size_t done = iconv(handle, &in, &inLeft, &out, &outLeft);
        utf8.append(output, static_cast<std::size_t>(out - output));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // A byte the page does not have, or a lead byte without its second: one
        // replacement, and on after it.
        utf8 += kReplacement;
        ++in;
        --inLeft;
    }
    return true;
}

}  // namespace

CodePageConverter SystemCodePageConverter() { return &ConvertWithIconv; }

}  // namespace text
