// What the x11 back end shows of itself beyond the platform contract, for tests and tools.
#pragma once

#include <cstdint>

#include "platform/system.h"

namespace platform::x11 {

// Whether our X connection is open, and how many times it has been opened so far.
bool connectionOpen();
uint32_t connectionsOpened();
// X errors on our connection so far, each counted and otherwise ignored.
uint64_t errorsIgnored();

// The X id of a window or edit box of ours; 0 for null or a window already destroyed.
unsigned long nativeWindow(Window* window);
unsigned long nativeEditBox(EditBox* box);

} // namespace platform::x11
