// A stand-in for the frame's operations, linked into the toolkit tests only. Focus, modal view,
// pointer position and invalidation behave as the frame's do; drawing and edits are logged.
#include "tests/toolkit/stand_in_frame.h"

#include <cstring>

#include "platform/platform.h"

namespace toolkit_tests {

// A function-local static, so every frame in the process writes to one log, created on first use.
// Nothing here clears it, so entries pile up across frames until a test clears them.
FrameLog& frameLog() {
    static FrameLog log;
    return log;
}

} // namespace toolkit_tests

namespace toolkit {

using toolkit_tests::frameLog;

CFrame::CFrame(const CRect& size, void* systemWindow, AEffGUIEditor* editor)
    : CViewContainer(size), editor(editor), systemWindow(systemWindow) {
    // The frame serves as its own frame pointer, so code that asks any view in the tree for its
    // frame reaches this object.
    frame = this;
}

CFrame::~CFrame() {
    if (modalView) removeView(modalView, false);
}

void CFrame::draw(CDrawContext* context) {
    firstPaintPending = false;
    // Falls back to the frame's own context when the caller passes none.
    CViewContainer::draw(context ? context : frameContext);
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    firstPaintPending = false;
    // Every update rectangle is logged even when there is no context; children are drawn only when
    // a context is given.
    frameLog().drawnRects.push_back(updateRect);
    if (context) CViewContainer::drawRect(context, updateRect);
}

void CFrame::onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) {
    // A press anywhere first drops the focus, so the old focus view gets loseFocus before the
    // container routes the press.
    if (focusView) setFocusView(nullptr);
    CViewContainer::onMouseDown(context, where, buttons);
}

int32_t CFrame::onKeyDown(KeyRecord& key) {
    // Keys go only to the focus view; without one the answer is -1.
    return focusView ? focusView->onKeyDown(key) : -1;
}
int32_t CFrame::onKeyUp(KeyRecord& key) {
    return focusView ? focusView->onKeyUp(key) : -1;
}

bool CFrame::onWheel(CDrawContext* context, const CPoint& where, CMouseWheelAxis axis,
                     float distance) {
    // While a modal view is set it gets every wheel event, wherever the pointer is; otherwise the
    // view under the point does, and the result is false when there is none.
    CView* target = modalView ? modalView : findViewAt(where, false);
    return target && target->onWheel(context, where, axis, distance);
}

void CFrame::setViewSize(CRect& rect) {
    CViewContainer::setViewSize(rect);
}
AEffGUIEditor* CFrame::getEditor() {
    return editor;
}

bool CFrame::isOfType(const char* className) {
    if (className && std::strcmp(className, "CFrame") == 0) return true;
    return CViewContainer::isOfType(className);
}

void CFrame::update(CDrawContext* context) {
    CViewContainer::update(context);
}
CView* CFrame::getViewUnderCursor() {
    return modalView ? modalView : CViewContainer::getViewUnderCursor();
}
bool CFrame::moveFocus(CView* from, bool backwards) {
    return CViewContainer::moveFocus(from, backwards);
}

// The window operations below report failure; getSize by reference forwards to the pointer form,
// so both return false.
bool CFrame::open(CPoint*) {
    return false;
}
bool CFrame::close() {
    return false;
}
bool CFrame::isOpen() {
    return openState;
}
void CFrame::idle() {}
void CFrame::pumpIdle() {}
uint32_t CFrame::currentTicks() {
    return platform::tickCount();
}
int32_t CFrame::getKnobMouseMode() {
    return 0;
}
bool CFrame::setPosition(int32_t, int32_t) {
    return false;
}
bool CFrame::getPosition(int32_t&, int32_t&) {
    return false;
}
bool CFrame::setSize(int32_t, int32_t) {
    return false;
}
bool CFrame::getSize(CRect& rect) {
    return getSize(&rect);
}
bool CFrame::getSize(CRect*) {
    return false;
}

bool CFrame::setModalView(CView* view) {
    // Only one modal view at a time: a second one is refused and the first stays. Passing null
    // removes the current one and succeeds.
    if (view && modalView) return false;
    if (modalView) removeView(modalView, false);
    modalView = view;
    if (view) addView(view);
    return true;
}

CView* CFrame::getModalView() {
    return modalView;
}
void CFrame::beginParameterEdit(int32_t index) {
    frameLog().editsBegun.push_back(index);
}
void CFrame::endParameterEdit(int32_t index) {
    frameLog().editsEnded.push_back(index);
}

bool CFrame::getCursorPosition(CPoint& where) {
    const platform::Point screen = platform::pointerScreenPosition();
    const platform::Rect origin = platform::windowScreenRect(window);
    where = CPoint(screen.x - origin.left, screen.y - origin.top);
    return true;
}

void CFrame::setCursor(int32_t) {}

void CFrame::setFocusView(CView* view) {
    CView* old = focusView;
    // The new focus is stored before the old view hears loseFocus, so getFocusView already returns
    // the new one during that call. Setting the same view again still sends it loseFocus.
    focusView = view;
    if (view && view->getWantsFocus()) view->setDirty(true);
    if (old) {
        old->loseFocus(nullptr);
        if (old->getWantsFocus()) old->setDirty(true);
    }
}

CView* CFrame::getFocusView() {
    return focusView;
}
bool CFrame::enableDropTarget(bool) {
    return false;
}
bool CFrame::isDropTargetEnabled() {
    return dropTargetEnabled;
}
void CFrame::setOpenState(bool state) {
    openState = state;
}
bool CFrame::getOpenState() {
    return openState;
}

void CFrame::invalidate(const CRect& rect) {
    // Only direct children are checked; each one that overlaps the rectangle is marked dirty, and
    // nothing is drawn here.
    for (int32_t i = 0; i < countViews(); ++i) {
        CRect childSize;
        if (getView(i)->getViewSize(childSize).rectOverlap(rect)) getView(i)->setDirty(true);
    }
}

bool CFrame::suspendUpdates(bool state) {
    // Returns the previous state so the caller can restore it.
    const bool previous = updatesSuspended;
    updatesSuspended = state;
    return previous;
}
bool CFrame::areUpdatesSuspended() {
    return updatesSuspended;
}
void CFrame::drawView(CView* view) {
    // Records the request only; nothing is drawn.
    frameLog().drawnViews.push_back(view);
}

} // namespace toolkit
