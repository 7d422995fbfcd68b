#include "plugin/EntryGuard.h"

#include <windows.h>

#include "ui/MessageBoxes.h"

namespace plugin {

void ShowOutOfMemory(HostWindow owner) noexcept {
    // Literal texts straight to the system: building a message could run out again.
    MessageBoxA(owner, "Out of memory!", ui::kCaption, MB_OK | MB_ICONERROR);
}

}  // namespace plugin
