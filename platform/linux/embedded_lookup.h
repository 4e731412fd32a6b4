// Lookup in the resource table compiled into the library, for the Linux back ends.
#pragma once

#include "platform/system.h"

namespace platform::linux_detail {

bool findEmbeddedResource(const char* type, int32_t number, ResourceBytes& found);

} // namespace platform::linux_detail
