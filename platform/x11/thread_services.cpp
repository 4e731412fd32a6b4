// Per-thread services: X needs no set-up per thread. Our connection belongs to our windows and
// drag and drop will travel on it as XDND messages.
#include "platform/system.h"

namespace platform {

void beginThreadServices() {}
void endThreadServices() {}

} // namespace platform
