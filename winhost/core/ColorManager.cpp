// The host's user-interface colours.
#include <windows.h>

#include "host/IColorManager.h"

namespace {

// Every id except kColorActiveCommand gets the system's button face colour, read on each call, so
// a changed system colour shows.
class ColorManager final : public IColorManager {
public:
    PackedColor GetColor(int id) override {
        if (id == kColorActiveCommand) return RGB(255, 200, 40);
        return GetSysColor(COLOR_BTNFACE);
    }
};

ColorManager colorManager;

}  // namespace

IColorManager* GetColorManager() { return &colorManager; }
