// Cursor shapes as standard X font cursors. Windows has one pointer shape for the whole screen;
// X has one per window, so choosing a cursor defines it on every window of ours.
#include "platform/x11/cursors.h"

#include <X11/cursorfont.h>

#include <iterator>

#include "platform/system.h"
#include "platform/x11/display.h"
#include "platform/x11/window_state.h"

namespace platform {

struct Cursor {
    CursorShape shape;
    unsigned int fontShape;
    ::Cursor handle; // made on the open connection when first shown; 0 until then
};

namespace {

// The X cursor font has no diagonal double arrows: its corner arrows stand in for them.
Cursor cursors[] = {
    {CursorShape::Arrow, XC_left_ptr, 0},
    {CursorShape::Wait, XC_watch, 0},
    {CursorShape::ResizeHorizontal, XC_sb_h_double_arrow, 0},
    {CursorShape::ResizeVertical, XC_sb_v_double_arrow, 0},
    {CursorShape::Move, XC_fleur, 0},
    {CursorShape::ResizeNorthEastSouthWest, XC_bottom_left_corner, 0},
    {CursorShape::ResizeNorthWestSouthEast, XC_bottom_right_corner, 0},
    {CursorShape::NotAllowed, XC_X_cursor, 0},
    {CursorShape::Hand, XC_hand2, 0},
};

Cursor* chosen = nullptr;

::Cursor handleOf(Display* display, Cursor* cursor) {
    if (!cursor->handle) cursor->handle = XCreateFontCursor(display, cursor->fontShape);
    return cursor->handle;
}

} // namespace

namespace x11_detail {

void applyCurrentCursor(Display* display, ::Window window) {
    if (!display || !chosen) return;
    XDefineCursor(display, window, handleOf(display, chosen));
}

void releaseCursors(Display* display) {
    for (Cursor& cursor : cursors) {
        if (cursor.handle && display) XFreeCursor(display, cursor.handle);
        cursor.handle = 0;
    }
}

} // namespace x11_detail

Cursor* systemCursor(CursorShape shape) {
    const auto index = static_cast<size_t>(shape);
    return index < std::size(cursors) ? &cursors[index] : &cursors[0];
}

Cursor* currentCursor() {
    return chosen ? chosen : systemCursor(CursorShape::Arrow);
}

void setCursor(Cursor* cursor) {
    if (!cursor) return;
    chosen = cursor;
    Display* display = x11_detail::currentDisplay();
    if (!display) return;
    for (Window* window : x11_detail::openWindows()) {
        if (!window->gone) x11_detail::applyCurrentCursor(display, window->handle);
    }
    XFlush(display);
}

} // namespace platform
