// The one X connection that all our windows share: opened with the first user, closed when the
// last one goes, so a host that opens and closes editors keeps no connection of ours around.
#pragma once

#include "platform/x11/xlib.h"

#include <cstdint>

namespace platform::x11_detail {

// The connection, opened when nobody held it; null when no X server answers.
Display* acquireDisplay();
// Gives back one acquireDisplay; the last one closes the connection.
void releaseDisplay();
// The connection while someone holds it, else null.
Display* currentDisplay();

// X errors on our connection are counted, never fatal: the host may destroy our windows under
// us at any time. Compare two counts around a request (after XSync) to see whether it failed.
uint64_t errorCount();

} // namespace platform::x11_detail
