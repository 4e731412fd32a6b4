// Reading X events into a queue of our own and handing them to their handlers. Events are read
// only when an editor's idle or idle pump asks for them, never behind the host's back, and each
// window's events wait until that window's own dispatch: one editor's idle never hands an event
// to another editor.
#pragma once

#include "platform/x11/xlib.h"

#include "platform/system.h"

namespace platform::x11_detail {

// Everything the server has sent us so far (after a round trip: everything it did before the
// call): exposures gather into each window's damage, other events wait in order until their
// window's dispatch.
void readPendingEvents(bool roundTrip);

// A MappingNotify: the keyboard's or the pointer's mapping changed.
void followMappingChange(XMappingEvent& change);

// An edit box's X input or notification, handed out by the dispatch of `window`.
void queueEditBoxInput(EditBox* box, Window* window, const XEvent& event);
void queueEditBoxNotice(EditBox* box, Window* window, EditBoxEvent notice);

// Drops whatever still waits for a window or box that is going away.
void forgetEventsOf(Window* window);
void forgetEventsOf(EditBox* box);

} // namespace platform::x11_detail
