// Pointer shapes: standard X font cursors made on our connection when first shown.
#pragma once

#include "platform/x11/xlib.h"

namespace platform::x11_detail {

// Shows the current cursor over `window` (nothing chosen yet: the parent's cursor shows).
void applyCurrentCursor(Display* display, ::Window window);
// Frees the X cursors made on `display`, which is about to close.
void releaseCursors(Display* display);

} // namespace platform::x11_detail
