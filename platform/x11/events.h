// Reading X events into a queue of our own and handing them to their handlers. Events are read
// only when the host's idle or the idle pump asks for them, never behind the host's back.
#pragma once

#include "platform/system.h"

namespace platform::x11_detail {

// Everything the server has sent us so far: exposures gather into each window's damage, other
// events wait in order until dispatchPendingEvents.
void readPendingEvents();

void queueEditBoxEvent(EditBox* box, EditBoxEvent event);

// Drops whatever still waits for a window or box that is going away.
void forgetEventsOf(Window* window);
void forgetEventsOf(EditBox* box);

} // namespace platform::x11_detail
