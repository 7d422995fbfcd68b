#pragma once
// The host's user-interface colours, by identifier.
#include "host/HostTypes.h"

// The colour of a button whose command is running.
constexpr int kColorActiveCommand = 4;

class IColorManager {
public:
    virtual PackedColor GetColor(int id) = 0;

protected:
    ~IColorManager() = default;
};

HOST_CORE_API IColorManager* GetColorManager();
