// Lookup in the resource table compiled into the library, for the back ends whose system keeps
// no resources in the library file (every one but Windows).
#pragma once

#include "platform/system.h"

namespace platform::embedded {

bool findResource(const char* type, int32_t number, ResourceBytes& found);

} // namespace platform::embedded
