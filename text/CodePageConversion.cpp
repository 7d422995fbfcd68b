/*
 * Keeps the converter in use as one process-wide atomic function pointer, so installing one and
 * converting through it may happen on different threads.
 */
#include "text/CodePageConversion.h"

#include <atomic>

namespace text {
namespace {

// Built on first use, so calls during static initialisation work too.
std::atomic<CodePageConverter>& InUse() {
    static std::atomic<CodePageConverter> converter{SystemCodePageConverter()};
    return converter;
}

}  // namespace

void UseCodePageConverter(CodePageConverter converter) { InUse().store(converter); }

bool ConvertCodePage(int codePage, std::string_view bytes, std::string& utf8) {
    const CodePageConverter converter = InUse().load();
    return converter != nullptr && converter(codePage, bytes, utf8);
}

}  // namespace text
