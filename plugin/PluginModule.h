#pragma once
#include "host/HostTypes.h"

// The library's module handle, as the system last handed it to DllMain.
namespace plugin {

HostModule PluginModule();

}  // namespace plugin
