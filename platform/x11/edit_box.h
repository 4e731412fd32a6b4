// The edit boxes' share of the event reading: a box's exposures and destruction are taken as
// they are read, its input and notifications when the box's window dispatches its events.
#pragma once

#include "platform/x11/xlib.h"

#include "platform/system.h"

namespace platform::x11_detail {

// The open edit box with this X window, or null.
EditBox* editBoxWithHandle(::Window handle);
// An X event just read for the box.
void readEditBoxEvent(EditBox* box, const XEvent& event);
// The box's input (keys, presses, focus changes), handed out by its window's dispatch.
void handleEditBoxInput(EditBox* box, XEvent& event);
// Draws the boxes over `window` whose pixels were exposed or changed.
void repaintEditBoxes(Window* window);
// A press in a window of ours other than a box ends every edit in progress, as a click
// elsewhere takes the keyboard focus away.
void pressOutsideEditBoxes();
// Hands a queued notification to the box's handler.
void notifyEditBox(EditBox* box, EditBoxEvent event);
// `window` is being destroyed before its boxes: they belong to no window's dispatch any more.
void detachEditBoxes(Window* window);

} // namespace platform::x11_detail
