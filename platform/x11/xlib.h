// Xlib for the x11 back end. X.h defines ButtonPress as a macro, which would break the
// platform's EventType::ButtonPress: the platform's names are declared first and the macro is
// replaced by a constant. Include this instead of <X11/Xlib.h>, before any other X header.
#pragma once

#include "platform/platform.h"

#include <X11/Xlib.h>

namespace platform::x11_detail {
constexpr int kButtonPressEvent = ButtonPress;
}
#undef ButtonPress
#undef CursorShape
