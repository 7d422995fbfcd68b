#pragma once
// The dialog procedures of the two rollouts.
#include <cstdint>

#include "host/HostTypes.h"

namespace plugin {

std::intptr_t HOST_CALLBACK TranslatorDlgProc(HostWindow window, unsigned int message,
                                              std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t HOST_CALLBACK AboutDlgProc(HostWindow window, unsigned int message,
                                         std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace plugin
