// The system's shared cursors: loaded by name, never destroyed.
#include "platform/win32/win32.h"

namespace platform {
namespace {

// Maps a shape to the name of a predefined system cursor; Arrow and any value outside the listed
// cases fall through to the arrow.
LPCSTR nameOf(CursorShape shape) {
    switch (shape) {
    case CursorShape::Wait:
        return IDC_WAIT;
    case CursorShape::ResizeHorizontal:
        return IDC_SIZEWE;
    case CursorShape::ResizeVertical:
        return IDC_SIZENS;
    case CursorShape::Move:
        return IDC_SIZEALL;
    case CursorShape::ResizeNorthEastSouthWest:
        return IDC_SIZENESW;
    case CursorShape::ResizeNorthWestSouthEast:
        return IDC_SIZENWSE;
    case CursorShape::NotAllowed:
        return IDC_NO;
    case CursorShape::Hand:
        return IDC_HAND;
    case CursorShape::Arrow:
        break;
    }
    return IDC_ARROW;
}

} // namespace

Cursor* systemCursor(CursorShape shape) {
    // A null module asks for the system's shared cursor, so each call for the same shape answers
    // the same handle, or null if loading fails.
    return reinterpret_cast<Cursor*>(LoadCursorA(nullptr, nameOf(shape)));
}

Cursor* currentCursor() {
    return reinterpret_cast<Cursor*>(GetCursor());
}

void setCursor(Cursor* cursor) {
    // Passing null hides the cursor.
    SetCursor(reinterpret_cast<HCURSOR>(cursor));
}

} // namespace platform
