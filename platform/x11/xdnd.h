// The receiving side of the freedesktop drag and drop protocol (XDND) for our windows: which
// messages belong to it, and their answers at the window's dispatch.
#pragma once

#include "platform/x11/xlib.h"

#include "platform/system.h"
#include "platform/x11/process_state.h"

namespace platform::x11_detail {

// The protocol's atoms on `display`, interned with the first use on each connection.
const DragAtoms& dragAtoms(Display* display);
inline Atom dragAtom(Display* display, DragAtom which) {
    return dragAtoms(display).atoms[which];
}

// Whether `event` is a message a drag source sends to a target (enter, position, leave, drop).
bool isDragMessage(Display* display, const XEvent& event);
// Whether a drag over one of our windows comes from `handle`.
bool isDragSource(::Window handle);

// Hands one drag message, or the destruction of a drag source, to `window` at its dispatch:
// the handler gets the drag events and the source its answers.
void deliverDragMessage(Window* window, const XEvent& event);

// The window's drop target registration changed, or the window is going: XdndAware follows,
// and a drag in progress is forgotten.
void updateDropTarget(Window* window);
void forgetDrag(Window* window);

} // namespace platform::x11_detail
