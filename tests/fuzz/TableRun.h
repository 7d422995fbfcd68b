#pragma once
// One translation run whose table file holds a fuzzer's bytes, over a small in-memory
// scene, and the checks that must hold after it whatever the bytes were.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "translate/TranslationOptions.h"

namespace fuzz {

struct TableRunSettings {
    TranslationOptions options;
    // Answers question n (0 for the first) Yes when true.
    std::function<bool(int question)> answer;
    // Every question is answered Yes: the whole file is read and the run reaches its
    // end, so the table must be exactly what a plain line-reading loop makes of it.
    bool allYes = false;
};

// Runs Translate with the table and aborts on the first broken check.
void RunTable(const std::uint8_t* data, std::size_t size, const TableRunSettings& settings);

}  // namespace fuzz
