// What the back end keeps for each of its windows.
#pragma once

#include "platform/win32/win32.h"

namespace platform {

namespace win32_detail {
class WindowDropTarget;
}

struct Window {
    HWND handle; // null once the window is gone, whoever destroyed it
    EventHandler handler;
    void* owner;
    win32_detail::WindowDropTarget* dropTarget; // registered for `handle`, or null
};

namespace win32_detail {

// The window class of every frame window, "Plugin" and the module handle as the C library
// prints a pointer. Registered with the first window and unregistered after the last.
const char* frameClassName();
bool retainFrameClass();
void releaseFrameClass();
int32_t frameClassUseCount();

LRESULT CALLBACK frameWindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

// Hands `event` to the window's handler; false when the window has none.
bool deliver(Window* window, const Event& event);

// Revokes the window's drop target registration, if there is one.
void revokeDropTarget(Window* window);

// The edit box that `control` is, or null for any other window.
EditBox* editBoxOf(HWND control);
// The colours of an edit box, answered to its parent's colour request: sets them on the box's
// device and returns the brush for its background, which the box keeps.
HBRUSH colourEditBox(EditBox* box, HDC device);

} // namespace win32_detail
} // namespace platform
