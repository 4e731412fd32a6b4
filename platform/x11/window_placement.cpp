// Where our window lies among the host's windows, read from the server's window tree. A
// top-level window is a child of the root, or the client window that a window manager manages
// (it carries WM_STATE) inside the frame the manager gave it. Any of the host's windows may be
// destroyed under us: every request that fails answers false.
#include "platform/x11/xlib.h"

#include <cstdlib>

#include "platform/system.h"
#include "platform/x11/display.h"
#include "platform/x11/window_state.h"

namespace platform {
namespace {

// A parent this much larger or smaller than our window holds more than the editor.
constexpr int kSameSizeSlack = 60;

// A window's outer rectangle, border included, in its parent's coordinates.
struct Placement {
    Rect rect;
    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
};

bool placementOf(Display* display, ::Window window, Placement& placement) {
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (!XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    const int outerWidth = static_cast<int>(width + 2 * border);
    const int outerHeight = static_cast<int>(height + 2 * border);
    placement.rect = Rect{x, y, x + outerWidth, y + outerHeight};
    return true;
}

bool parentOf(Display* display, ::Window window, ::Window& root, ::Window& parent) {
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    if (children) XFree(children);
    return true;
}

bool isManaged(Display* display, ::Window window) {
    const Atom state = XInternAtom(display, "WM_STATE", True);
    if (state == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, state, 0, 0, False, AnyPropertyType, &type, &format, &count,
                       &after, &data);
    if (data) XFree(data);
    return type != None;
}

// Walks up from our window to its outer window; false when a window on the way is gone.
bool findOuterWindow(Display* display, const Window* window, ::Window& outer) {
    Placement ours{};
    if (!placementOf(display, window->handle, ours)) return false;
    outer = window->handle;
    for (;;) {
        ::Window root = 0;
        ::Window parent = 0;
        if (!parentOf(display, outer, root, parent)) return false;
        if (!parent || parent == root || isManaged(display, outer)) return true;
        Placement around{};
        if (!placementOf(display, parent, around)) return false;
        if (std::abs(around.width() - ours.width()) > kSameSizeSlack ||
            std::abs(around.height() - ours.height()) > kSameSizeSlack)
            return true;
        outer = parent;
    }
}

} // namespace

bool outerWindowOrigin(Window* window, Point& origin) {
    Display* display = x11_detail::currentDisplay();
    if (!window || window->gone || !display) return false;
    ::Window outer = 0;
    Placement placement{};
    if (!findOuterWindow(display, window, outer) || !placementOf(display, outer, placement))
        return false;
    origin = Point{placement.rect.left, placement.rect.top};
    return true;
}

bool parentWindowRect(Window* window, Rect& rect) {
    Display* display = x11_detail::currentDisplay();
    if (!window || window->gone || !display) return false;
    Placement placement{};
    if (!placementOf(display, window->parent, placement)) return false;
    rect = placement.rect;
    return true;
}

} // namespace platform
