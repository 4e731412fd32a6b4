// The edit boxes' share of the event reading.
#pragma once

#include "platform/x11/xlib.h"

#include "platform/system.h"

namespace platform::x11_detail {

// Handles an event meant for one of our edit boxes; false when it is not one of theirs.
bool handleEditBoxEvent(XEvent& event);
// A press in a window of ours other than a box ends every edit in progress, as a click
// elsewhere takes the keyboard focus away.
void pressOutsideEditBoxes();
// Hands a queued notification to the box's handler.
void notifyEditBox(EditBox* box, EditBoxEvent event);

} // namespace platform::x11_detail
