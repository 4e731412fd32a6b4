// Cursor shapes as standard X font cursors. Windows has one pointer shape for the whole screen;
// X has one per window, so choosing a cursor defines it on every window of ours.
#include "platform/x11/cursors.h"

#include <X11/cursorfont.h>

#include <iterator>

#include "platform/system.h"
#include "platform/x11/display.h"
#include "platform/x11/process_state.h"
#include "platform/x11/window_state.h"

namespace platform {

struct Cursor {
    CursorShape shape;
    unsigned int fontShape;
};

namespace {

// The X cursor font has no diagonal double arrows: its corner arrows stand in for them.
Cursor cursors[] = {
    {CursorShape::Arrow, XC_left_ptr},
    {CursorShape::Wait, XC_watch},
    {CursorShape::ResizeHorizontal, XC_sb_h_double_arrow},
    {CursorShape::ResizeVertical, XC_sb_v_double_arrow},
    {CursorShape::Move, XC_fleur},
    {CursorShape::ResizeNorthEastSouthWest, XC_bottom_left_corner},
    {CursorShape::ResizeNorthWestSouthEast, XC_bottom_right_corner},
    {CursorShape::NotAllowed, XC_X_cursor},
    {CursorShape::Hand, XC_hand2},
};
static_assert(std::size(cursors) == x11_detail::kCursorShapeCount);

::Cursor handleOf(Display* display, const Cursor* cursor) {
    ::Cursor& handle = x11_detail::process.cursorHandles[cursor - cursors];
    if (!handle) handle = XCreateFontCursor(display, cursor->fontShape);
    return handle;
}

} // namespace

namespace x11_detail {

void applyCurrentCursor(Display* display, ::Window window) {
    if (!display || !process.chosenCursor) return;
    XDefineCursor(display, window, handleOf(display, process.chosenCursor));
}

void releaseCursors(Display* display) {
    for (::Cursor& handle : process.cursorHandles) {
        if (handle && display) XFreeCursor(display, handle);
        handle = 0;
    }
}

} // namespace x11_detail

Cursor* systemCursor(CursorShape shape) {
    const auto index = static_cast<size_t>(shape);
    return index < std::size(cursors) ? &cursors[index] : &cursors[0];
}

Cursor* currentCursor() {
    Cursor* chosen = x11_detail::process.chosenCursor;
    return chosen ? chosen : systemCursor(CursorShape::Arrow);
}

void setCursor(Cursor* cursor) {
    if (!cursor) return;
    x11_detail::process.chosenCursor = cursor;
    Display* display = x11_detail::currentDisplay();
    if (!display) return;
    for (Window* window : x11_detail::process.windows) {
        if (!window->gone) x11_detail::applyCurrentCursor(display, window->handle);
    }
    XFlush(display);
}

} // namespace platform
