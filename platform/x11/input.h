// The buttons and modifiers of an X pointer mask, as the contract reports them.
#pragma once

#include "platform/x11/xlib.h"

#include "platform/system.h"

namespace platform::x11_detail {

// Physical buttons: a user's swapped mapping is undone, as inputState does.
InputState inputStateFromMask(Display* display, unsigned int mask);

} // namespace platform::x11_detail
