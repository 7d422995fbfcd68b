#pragma once
#include <cstdint>

// The four panel settings, 0 off and non-zero on, with their load-time defaults.
// The run reads them at each use, so a change on the panel takes effect at once.
struct TranslationOptions {
    std::int32_t updateAll = 0;
    std::int32_t strict = 1;
    std::int32_t filter = 1;
    std::int32_t verbose = 1;
};
