// The frame among the host's windows: its size (asking the host first), where it and the host's
// window lie, and the pointer shape.
#include "platform/platform.h"
#include "toolkit/graphics/offscreen_context.h"
#include "toolkit/views/frame.h"

namespace toolkit {
namespace {

platform::Cursor* cursorFor(int32_t type, platform::Cursor* fallback) {
    using platform::CursorShape;
    static constexpr CursorShape shapes[] = {
        CursorShape::Arrow, // 0: the default cursor
        CursorShape::Wait,
        CursorShape::ResizeHorizontal,
        CursorShape::ResizeVertical,
        CursorShape::Move,
        CursorShape::ResizeNorthEastSouthWest,
        CursorShape::ResizeNorthWestSouthEast,
        CursorShape::Arrow, // 7: the default cursor
        CursorShape::NotAllowed,
        CursorShape::Hand,
    };
    if (type <= 0 || type == 7 || type > 9) return fallback;
    return platform::systemCursor(shapes[type]);
}

} // namespace

// A host that cannot resize leaves it to the frame, which here resizes its own window only: the
// host's windows around it belong to the host.
bool CFrame::setSize(int32_t width, int32_t height) {
    if (!isOpen() || (width == size.width() && height == size.height())) return false;
    dropBackBuffer(); // the next paint or update makes one of the new size
    const bool byHost = editor && editor->requestHostSize(width, height);
    size.right = size.left + width;
    size.bottom = size.top + height;
    platform::resizeWindow(window, width, height);
    if (byHost) return true;
    CRect area(0, 0, width, height);
    CViewContainer::setViewSize(area);
    return true;
}

void CFrame::setViewSize(CRect& rect) {
    setSize(rect.width(), rect.height());
}

bool CFrame::setPosition(int32_t, int32_t) {
    return false;
}

// The outer window among the host's windows (the platform finds it, walking up from the frame's
// window), in its parent's coordinates.
bool CFrame::getPosition(int32_t& x, int32_t& y) {
    platform::Point origin{0, 0};
    if (!isOpen() || !platform::outerWindowOrigin(window, origin)) return false;
    x = origin.x;
    y = origin.y;
    return true;
}

bool CFrame::getSize(CRect& rect) {
    return getSize(&rect);
}

// The host's window, in the coordinates of its own parent.
bool CFrame::getSize(CRect* rect) {
    platform::Rect host{0, 0, 0, 0};
    if (!isOpen() || !rect || !platform::parentWindowRect(window, host)) return false;
    *rect = CRect(host.left, host.top, host.right, host.bottom);
    return true;
}

// Types outside the table show the cursor that was current when the first one was chosen.
void CFrame::setCursor(int32_t type) {
    if (!defaultCursor) defaultCursor = platform::currentCursor();
    platform::setCursor(cursorFor(type, defaultCursor));
}

} // namespace toolkit
