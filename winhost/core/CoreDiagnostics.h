#pragma once
// What the host core can tell its own host application and tests about itself.
#include "host/HostTypes.h"

// Custom-button interfaces handed out and not yet released.
HOST_CORE_API int CustButtonInterfacesInUse();
