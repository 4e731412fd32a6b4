// The edit boxes' share of the event reading.
#pragma once

#include <X11/Xlib.h>

namespace platform::x11_detail {

// Handles an event meant for one of our edit boxes; false when it is not one of theirs.
bool handleEditBoxEvent(XEvent& event);
// A press in a window of ours other than a box ends every edit in progress, as a click
// elsewhere takes the keyboard focus away.
void pressOutsideEditBoxes();

} // namespace platform::x11_detail
