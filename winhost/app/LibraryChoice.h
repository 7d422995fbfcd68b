#pragma once
// The material library of a drawing opened with none, chosen by the user.
#include <windows.h>

#include "winhost/app/HostScenes.h"

namespace winhost {

// Asks for the table or library file of a drawing that awaits its library, with dialogs
// owned by owner, until one is taken or the user cancels; a file that gives no library is
// reported in a box and the question comes back. On cancel the drawing stays without
// materials and its note says so.
void ChooseDrawingLibrary(HWND owner, HostOpened& opened);

}  // namespace winhost
