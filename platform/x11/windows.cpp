// Child windows of the host's window, each drawn through a cairo surface on the window itself so
// that a copy from a memory device reaches the screen in one transfer.
#include "platform/x11/xlib.h"

#include <X11/Xutil.h>
#include <cairo-xlib.h>

#include <algorithm>
#include <cstdint>

#include "platform/cairo/cairo_device.h"
#include "platform/x11/cursors.h"
#include "platform/x11/display.h"
#include "platform/x11/edit_box.h"
#include "platform/x11/events.h"
#include "platform/x11/process_state.h"
#include "platform/x11/window_state.h"
#include "platform/x11/x11.h"
#include "platform/x11/xdnd.h"

namespace platform {
namespace x11_detail {

Window* windowWithHandle(::Window handle) {
    for (Window* window : process.windows) {
        if (window->handle == handle && !window->gone) return window;
    }
    return nullptr;
}

bool stillOpen(const Window* window) {
    const auto& open = process.windows;
    return std::find(open.begin(), open.end(), window) != open.end();
}

void markGone(Window* window) {
    window->gone = true;
    window->damaged = false;
    cairo_surface_finish(window->surface);
}

} // namespace x11_detail

namespace {

// No background: the server leaves exposed areas alone until our paint fills them, so nothing
// flickers; the contents stay in the top-left corner when the window is resized.
::Window createXWindow(Display* display, ::Window parent, int32_t width, int32_t height) {
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = ExposureMask | ButtonPressMask | StructureNotifyMask;
    return XCreateWindow(display, parent, 0, 0, width, height, 0, CopyFromParent, InputOutput,
                         CopyFromParent, CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
}

// Asks the server about the new window; that round trip also reports whether the parent was
// a real window.
bool describe(Display* display, ::Window handle, uint64_t errorsBefore,
              XWindowAttributes& attributes) {
    const bool answered = XGetWindowAttributes(display, handle, &attributes) != 0;
    return answered && x11_detail::errorCount() == errorsBefore;
}

} // namespace

Window* createChildWindow(void* parent, int32_t width, int32_t height, EventHandler handler,
                          void* owner) {
    if (!parent || width <= 0 || height <= 0) return nullptr;
    Display* display = x11_detail::acquireDisplay();
    if (!display) return nullptr;
    const auto parentHandle = static_cast<::Window>(reinterpret_cast<uintptr_t>(parent));
    const uint64_t errorsBefore = x11_detail::errorCount();
    const ::Window handle = createXWindow(display, parentHandle, width, height);
    XWindowAttributes attributes;
    if (!describe(display, handle, errorsBefore, attributes)) {
        if (handle) XDestroyWindow(display, handle);
        x11_detail::releaseDisplay();
        return nullptr;
    }
    cairo_surface_t* surface =
        cairo_xlib_surface_create(display, handle, attributes.visual, width, height);
    auto* window =
        new Window{handle,  parentHandle, attributes.root, handler,          owner, width, height,
                   surface, false,        false,           Rect{0, 0, 0, 0}, false, {}};
    x11_detail::process.windows.push_back(window);
    x11_detail::applyCurrentCursor(display, handle);
    XMapWindow(display, handle);
    XFlush(display);
    return window;
}

void destroyWindow(Window* window) {
    if (!window) return;
    x11_detail::forgetDrag(window);
    auto& open = x11_detail::process.windows;
    open.erase(std::remove(open.begin(), open.end(), window), open.end());
    x11_detail::forgetEventsOf(window);
    x11_detail::detachEditBoxes(window);
    Display* display = x11_detail::currentDisplay();
    cairo_surface_destroy(window->surface);
    if (!window->gone) XDestroyWindow(display, window->handle);
    XFlush(display);
    delete window;
    x11_detail::releaseDisplay();
}

void resizeWindow(Window* window, int32_t width, int32_t height) {
    if (!window || window->gone || width <= 0 || height <= 0) return;
    Display* display = x11_detail::currentDisplay();
    XResizeWindow(display, window->handle, width, height);
    cairo_xlib_surface_set_size(window->surface, width, height);
    window->width = width;
    window->height = height;
    XFlush(display);
}

Rect windowScreenRect(Window* window) {
    if (!window || window->gone) return Rect{0, 0, 0, 0};
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(x11_detail::currentDisplay(), window->handle, window->root, 0, 0, &x, &y,
                          &child);
    return Rect{x, y, x + window->width, y + window->height};
}

// Two things cairo 1.16 keeps for good once our connection closes: its record of the
// connection (a few kilobytes) when text was drawn straight onto a window, which the frame never
// does as it draws into its back buffer; and 32 bytes of its MIT-SHM upload when part of a
// picture was copied to a window, as a paint of less than the whole window does.
Device* getWindowDevice(Window* window) {
    if (!window || window->gone) return nullptr;
    return cairo_detail::createDevice(window->surface);
}

void releaseWindowDevice(Window* window, Device* device) {
    cairo_detail::destroyDevice(device);
    // A context made on a window may be released after a host closed the editor from inside a
    // call that used it: the window is then no longer ours to touch.
    if (!window || !x11_detail::stillOpen(window) || window->gone) return;
    cairo_surface_flush(window->surface);
    XFlush(x11_detail::currentDisplay());
}

// Sources find a drop target by its XdndAware property.
void setDropTarget(Window* window, bool enabled) {
    if (!window) return;
    window->dropTarget = enabled;
    x11_detail::updateDropTarget(window);
}

namespace x11 {

unsigned long nativeWindow(Window* window) {
    return window && !window->gone ? window->handle : 0;
}

} // namespace x11
} // namespace platform
