// Where the editor sits among the host's windows: the outermost of our window and its
// ancestors that still hugs it, and the host's window in its own parent's coordinates.
#include "platform/win32/win32.h"
#include "platform/win32/window_state.h"

#include <cstdlib>

namespace platform {
namespace {

constexpr LONG kHuggingSlack = 60;

bool sizesDiffer(HWND a, HWND b) {
    RECT ra{}, rb{};
    if (!GetWindowRect(a, &ra) || !GetWindowRect(b, &rb)) return true;
    return std::labs((ra.right - ra.left) - (rb.right - rb.left)) > kHuggingSlack ||
           std::labs((ra.bottom - ra.top) - (rb.bottom - rb.top)) > kHuggingSlack;
}

bool isChildWindow(HWND window) {
    return (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0;
}

// The window's rectangle in its parent's client coordinates (the screen's for a top-level one).
bool rectInParent(HWND window, RECT& rect) {
    if (!GetWindowRect(window, &rect)) return false;
    if (HWND parent = GetParent(window); parent && isChildWindow(window))
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

} // namespace

bool outerWindowOrigin(Window* window, Point& origin) {
    if (!window || !window->handle || !IsWindow(window->handle)) return false;
    HWND outer = window->handle;
    for (HWND parent = GetParent(outer);
         parent && isChildWindow(outer) && !sizesDiffer(outer, parent); parent = GetParent(outer))
        outer = parent;
    RECT rect{};
    if (!rectInParent(outer, rect)) return false;
    origin = Point{rect.left, rect.top};
    return true;
}

bool parentWindowRect(Window* window, Rect& rect) {
    if (!window || !window->handle || !IsWindow(window->handle)) return false;
    HWND host = GetParent(window->handle);
    RECT inParent{};
    if (!host || !IsWindow(host) || !rectInParent(host, inParent)) return false;
    rect = Rect{inParent.left, inParent.top, inParent.right, inParent.bottom};
    return true;
}

} // namespace platform
