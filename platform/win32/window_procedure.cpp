// The frame window's procedure: paint, button presses, the wheel, the edit box's colours and
// destruction from outside become events of the window's handler; everything else gets the
// default processing.
#include "platform/win32/window_state.h"

namespace platform::win32_detail {
namespace {

Window* windowOf(HWND handle) {
    return reinterpret_cast<Window*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
}

Event eventOf(EventType type) {
    return Event{type, Rect{0, 0, 0, 0}, Point{0, 0}, 0, 0, nullptr};
}

// A paint message with nothing to paint gets the default processing, which validates it.
LRESULT paint(Window* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    RECT damaged;
    if (!GetUpdateRect(handle, &damaged, FALSE) || IsRectEmpty(&damaged))
        return DefWindowProcA(handle, message, wParam, lParam);
    PAINTSTRUCT painting;
    HDC device = BeginPaint(handle, &painting);
    Event event = eventOf(EventType::Paint);
    event.area = Rect{painting.rcPaint.left, painting.rcPaint.top, painting.rcPaint.right,
                      painting.rcPaint.bottom};
    event.device = win32_detail::device(device);
    deliver(window, event);
    EndPaint(handle, &painting);
    return 0;
}

// The press position is two unsigned 16-bit halves of the message's position word.
LRESULT buttonPressed(Window* window, LPARAM lParam) {
    Event event = eventOf(EventType::ButtonPress);
    event.position =
        Point{static_cast<int32_t>(LOWORD(lParam)), static_cast<int32_t>(HIWORD(lParam))};
    deliver(window, event);
    return 0;
}

// The wheel message carries the pointer in screen coordinates, each half signed (screens left of
// or above the primary one have negative coordinates). The default processing then passes the
// notch on to the parent window.
LRESULT wheelTurned(Window* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Event event = eventOf(EventType::Wheel);
    event.position =
        Point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    event.wheelDelta = static_cast<int16_t>(HIWORD(wParam));
    deliver(window, event);
    return DefWindowProcA(handle, message, wParam, lParam);
}

LRESULT colourEdit(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    EditBox* box = editBoxOf(reinterpret_cast<HWND>(lParam));
    if (!box) return DefWindowProcA(handle, message, wParam, lParam);
    return reinterpret_cast<LRESULT>(colourEditBox(box, reinterpret_cast<HDC>(wParam)));
}

// Destroyed from outside (the host destroyed its own window): the handler hears of it, the drop
// target registration goes while the window still exists, and the state forgets the handle.
LRESULT destroyed(Window* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    revokeDropTarget(window);
    deliver(window, eventOf(EventType::Destroy));
    return DefWindowProcA(handle, message, wParam, lParam);
}

} // namespace

LRESULT CALLBACK frameWindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowOf(handle);
    if (!window) return DefWindowProcA(handle, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        return paint(window, handle, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return buttonPressed(window, lParam);
    case WM_MOUSEWHEEL:
        return wheelTurned(window, handle, message, wParam, lParam);
    case WM_CTLCOLOREDIT:
        return colourEdit(handle, message, wParam, lParam);
    case WM_DESTROY:
        return destroyed(window, handle, message, wParam, lParam);
    case WM_NCDESTROY:
        window->handle = nullptr;
        return DefWindowProcA(handle, message, wParam, lParam);
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::win32_detail
