// What the x11 back end keeps for each window of ours, shared by its windows, events, cursors
// and edit boxes.
#pragma once

#include "platform/x11/xlib.h"
#include <cairo.h>

#include "platform/system.h"

namespace platform {
namespace x11_detail {

// A drag over the window, from its source's enter to the leave or drop that ends it.
struct DragOver {
    ::Window source = 0;    // 0: no drag in progress
    long version = 0;       // the protocol version the source speaks
    bool accepting = false; // the handler's last answer: the drag would move
    Point position{0, 0};   // the pointer on the screen, as the source last reported it
};

} // namespace x11_detail

struct Window {
    ::Window handle;
    ::Window parent; // the host's window, at whose origin ours lies
    ::Window root;
    EventHandler handler;
    void* owner;
    int32_t width;
    int32_t height;
    cairo_surface_t* surface; // draws straight onto the window
    bool gone;                // destroyed from outside; only destroyWindow may follow
    bool damaged;             // exposed areas wait for a paint, gathered into `damage`
    Rect damage;
    bool dropTarget;
    x11_detail::DragOver drag;
};

namespace x11_detail {

// The open window with this X window, or null.
Window* windowWithHandle(::Window handle);
bool stillOpen(const Window* window);

// The window's X window is gone: its surface stops drawing and it is never touched again.
void markGone(Window* window);

} // namespace x11_detail
} // namespace platform
