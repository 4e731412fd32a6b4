// The frame among the host's windows: its size (asking the host first), its position and size
// on the screen, and the pointer shape.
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

// The frame's window lies at the origin of the host's window: its top-left on the screen is
// where the host's window shows the editor.
bool CFrame::getPosition(int32_t& x, int32_t& y) {
    if (!isOpen()) return false;
    const platform::Rect screen = platform::windowScreenRect(window);
    x = screen.left;
    y = screen.top;
    return true;
}

bool CFrame::getSize(CRect& rect) {
    return getSize(&rect);
}

// The editor's area on the screen.
bool CFrame::getSize(CRect* rect) {
    if (!isOpen() || !rect) return false;
    const platform::Rect screen = platform::windowScreenRect(window);
    *rect = CRect(screen.left, screen.top, screen.right, screen.bottom);
    return true;
}

// Types outside the table show the cursor that was current when the first one was chosen.
void CFrame::setCursor(int32_t type) {
    if (!defaultCursor) defaultCursor = platform::currentCursor();
    platform::setCursor(cursorFor(type, defaultCursor));
}

} // namespace toolkit
