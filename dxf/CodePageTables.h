/*
 * Nine tables of 128 16-bit values, one for each code page from 1250 to 1258, declared extern so
 * that includers share one copy.
 */
#pragma once
#include <cstdint>

namespace dxf {

extern const std::uint16_t kCodePage1250[128];
extern const std::uint16_t kCodePage1251[128];
extern const std::uint16_t kCodePage1252[128];
extern const std::uint16_t kCodePage1253[128];
extern const std::uint16_t kCodePage1254[128];
extern const std::uint16_t kCodePage1255[128];
extern const std::uint16_t kCodePage1256[128];
extern const std::uint16_t kCodePage1257[128];
extern const std::uint16_t kCodePage1258[128];

}  // namespace dxf
