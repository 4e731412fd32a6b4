// Input read synchronously from the system, and time.
#include "platform/win32/win32.h"

namespace platform {
namespace {

// A key or button is down while the most significant bit of its asynchronous state is set.
bool down(int virtualKey) {
    return (static_cast<uint16_t>(GetAsyncKeyState(virtualKey)) & 0x8000) != 0;
}

} // namespace

// The asynchronous state of the mouse buttons is that of the physical buttons: the left one is
// the primary one unless the user swapped them, which the caller accounts for.
InputState inputState() {
    InputState state{};
    state.primaryButton = down(VK_LBUTTON);
    state.middleButton = down(VK_MBUTTON);
    state.secondaryButton = down(VK_RBUTTON);
    state.shift = down(VK_SHIFT);
    state.control = down(VK_CONTROL);
    state.alt = down(VK_MENU);
    return state;
}

bool buttonsSwapped() {
    return GetSystemMetrics(SM_SWAPBUTTON) > 0;
}

Point pointerScreenPosition() {
    POINT p{0, 0};
    GetCursorPos(&p);
    return Point{p.x, p.y};
}

uint32_t doubleClickTime() {
    return GetDoubleClickTime();
}

uint32_t tickCount() {
    return GetTickCount();
}

void sleepMilliseconds(uint32_t milliseconds) {
    Sleep(milliseconds);
}

} // namespace platform
