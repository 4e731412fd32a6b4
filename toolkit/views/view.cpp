// The base view: trivial answers for most operations, the dirty/update/repaint chain that climbs
// to the frame, pointer location and coordinate conversion through the containers above.
#include "toolkit/views/view.h"

#include <cstring>

#include "platform/platform.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/views/frame.h"

namespace toolkit {

const char* const kMsgCheckIfViewContainer = "kMsgCheckIfViewContainer";

CView::CView(const CRect& size) : size(size), mouseArea(size) {}

CView::~CView() {
    if (background) background->release();
}

void CView::draw(CDrawContext* context) {
    if (background) {
        if (transparent)
            background->drawTransparent(context, size, CPoint(0, 0));
        else
            background->draw(context, size, CPoint(0, 0));
    }
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect&) {
    draw(context);
}
bool CView::overlapsRect(const CRect& rect) {
    return size.rectOverlap(rect);
}
void CView::onMouseDown(CDrawContext*, CPoint&, MouseButtons) {}

// Retains before releasing, so setting the bitmap the view already holds keeps it alive.
void CView::setBackground(CBitmap* bitmap) {
    if (bitmap) bitmap->retain();
    if (background) background->release();
    background = bitmap;
    setDirty(true);
}

CBitmap* CView::getBackground() {
    return background;
}
int32_t CView::onKeyDown(KeyRecord&) {
    return -1;
}
int32_t CView::onKeyUp(KeyRecord&) {
    return -1;
}

bool CView::onWheel(CDrawContext* context, const CPoint& where, CMouseWheelAxis, float distance) {
    return onWheel(context, where, distance);
}
bool CView::onWheel(CDrawContext*, const CPoint&, float) {
    return false;
}

bool CView::onDrop(CDrawContext*, CDragContainer*, const CPoint&) {
    return false;
}
void CView::onDragEnter(CDrawContext*, CDragContainer*, const CPoint&) {}
void CView::onDragLeave(CDrawContext*, CDragContainer*, const CPoint&) {}
void CView::onDragMove(CDrawContext*, CDragContainer*, const CPoint&) {}
void CView::loseFocus(CDrawContext*) {}
void CView::takeFocus(CDrawContext*) {}

bool CView::isDirty() {
    return dirty;
}
void CView::setDirty(bool state) {
    dirty = state;
}
void CView::setMouseEnabled(bool enabled) {
    mouseEnabled = enabled;
}
bool CView::isMouseEnabled() {
    return mouseEnabled;
}
void CView::setMouseArea(const CRect& area) {
    mouseArea = area;
}

CRect& CView::getMouseArea(CRect& area) {
    area = mouseArea;
    return area;
}

bool CView::hitTest(const CPoint& where, MouseButtons) {
    return mouseArea.pointInside(where);
}
void CView::setTransparent(bool state) {
    transparent = state;
}
bool CView::isTransparent() {
    return transparent;
}

// The mouse area stays where it was.
void CView::setViewSize(CRect& rect) {
    size = rect;
    setDirty(true);
}

CRect& CView::getViewSize(CRect& rect) {
    rect = size;
    return rect;
}

bool CView::onRemoved(CView*) {
    return true;
}
bool CView::onAttached(CView*) {
    return true;
}

// Climbs through the containers above, shifting the context to each one's origin, until the
// frame (or a view without container parent) reads the pointer against the context's window.
void CView::getPointerLocation(CDrawContext* context, CPoint& point) {
    if (!context) return;
    if (parent && parent->notify(this, kMsgCheckIfViewContainer) == 1) {
        const CPoint savedScreen = context->screenOffset, savedOffset = context->offset;
        CRect parentSize;
        parent->getViewSize(parentSize);
        context->screenOffset.offset(parentSize.left, parentSize.top);
        context->offset.offset(parentSize.left, parentSize.top);
        parent->getPointerLocation(context, point);
        context->screenOffset = savedScreen;
        context->offset = savedOffset;
        return;
    }
    const platform::Point screen = platform::pointerScreenPosition();
    point = CPoint(screen.x - context->screenOffset.h, screen.y - context->screenOffset.v);
}

CPoint& CView::convertFromFrame(CPoint& point) {
    if (parent && parent->isOfType("CViewContainer")) return parent->convertFromFrame(point);
    return point;
}

CPoint& CView::convertToFrame(CPoint& point) {
    if (parent && parent->isOfType("CViewContainer")) return parent->convertToFrame(point);
    return point;
}

EditorConnection* CView::getEditor() {
    return frame ? frame->getEditor() : nullptr;
}
int32_t CView::notify(CView*, const char*) {
    return 0;
}

// A view never paints only itself: the request climbs to the frame, which repaints the area
// with everything that overlaps it.
void CView::repaintRect(CDrawContext* context, CRect rect) {
    if (parent)
        parent->repaintRect(context, rect);
    else if (frame)
        frame->drawRect(context, rect);
}

bool CView::getWantsFocus() {
    return wantsFocus;
}
void CView::setWantsFocus(bool state) {
    wantsFocus = state;
}
bool CView::isOfType(const char* className) {
    return className && std::strcmp(className, "CView") == 0;
}

void CView::update(CDrawContext* context) {
    if (!isDirty()) return;
    if (context)
        repaintRect(context, size);
    else if (frame)
        frame->drawView(this);
    setDirty(false);
}

} // namespace toolkit
