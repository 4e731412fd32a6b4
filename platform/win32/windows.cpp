// The frame's child window inside the host's window. Its messages arrive through the host's own
// message loop, so the window procedure hands each event to the window's handler as it comes.
#include <new>

#include "platform/win32/window_state.h"

namespace platform {

using namespace win32_detail;

// The window is tied to its state only after creation: messages sent while it is being created
// go to the default procedure. The pointer-sized user-data slot holds the state, whose address
// may lie anywhere in a 64-bit address space.
Window* createChildWindow(void* parent, int32_t width, int32_t height, EventHandler handler,
                          void* owner) {
    if (!parent || width <= 0 || height <= 0) return nullptr;
    if (!retainFrameClass()) return nullptr;
    HWND handle = CreateWindowExA(
        0, frameClassName(), "Window", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
        0, width, height, static_cast<HWND>(parent), nullptr, moduleInstance(), nullptr);
    Window* window = handle ? new (std::nothrow) Window{handle, handler, owner, nullptr} : nullptr;
    if (!window) {
        if (handle) DestroyWindow(handle);
        releaseFrameClass();
        return nullptr;
    }
    SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    return window;
}

// The state is untied first, so no message of the dying window reaches the handler.
void destroyWindow(Window* window) {
    if (!window) return;
    revokeDropTarget(window);
    if (window->handle) {
        SetWindowLongPtrA(window->handle, GWLP_USERDATA, 0);
        DestroyWindow(window->handle);
    }
    releaseFrameClass();
    delete window;
}

void resizeWindow(Window* window, int32_t width, int32_t height) {
    if (!window || !window->handle) return;
    SetWindowPos(window->handle, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Rect windowScreenRect(Window* window) {
    RECT r{};
    if (!window || !window->handle || !GetWindowRect(window->handle, &r)) return Rect{0, 0, 0, 0};
    return Rect{r.left, r.top, r.right, r.bottom};
}

Device* getWindowDevice(Window* window) {
    if (!window || !window->handle) return nullptr;
    return device(GetDC(window->handle));
}

void releaseWindowDevice(Window* window, Device* device) {
    if (window && window->handle && device) ReleaseDC(window->handle, dc(device));
}

// The window's own paint message, if it waits, taken out of the queue and handled. Other
// windows' paints wait for the host's loop.
void dispatchOnePendingPaint(Window* window) {
    if (!window || !window->handle) return;
    MSG message;
    if (PeekMessageA(&message, window->handle, WM_PAINT, WM_PAINT, PM_REMOVE))
        DispatchMessageA(&message);
}

// The host's message loop delivers our windows' messages, the edit box's included.
void dispatchPendingEvents(Window*) {}

// A window destroyed from outside hears of it at once: the system sends the destroy message
// while the host destroys its window.
void dispatchPendingDestruction(Window*) {}

namespace win32_detail {

bool deliver(Window* window, const Event& event) {
    return window && window->handler && window->handler(window->owner, event);
}

} // namespace win32_detail
} // namespace platform
