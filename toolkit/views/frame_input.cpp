// Input at the frame: presses (which first take the focus away), keys to the focus view, then
// the modal view, then Tab traversal; the wheel to the view under the pointer; the focus and
// modal views themselves.
#include "platform/platform.h"
#include "toolkit/views/frame.h"

namespace toolkit {
namespace {

constexpr uint8_t kVirtualKeyTab = 2;
constexpr uint8_t kModifierShift = 1;

} // namespace

void CFrame::onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) {
    if (!context) context = frameContext;
    if (focusView) setFocusView(nullptr);
    if (buttons == -1 && context) buttons = CDrawContext::getMouseButtons();
    if (!modalView) {
        CViewContainer::onMouseDown(context, where, buttons);
        return;
    }
    if (modalView->hitTest(where, buttons)) modalView->onMouseDown(context, where, buttons);
}

int32_t CFrame::onKeyDown(KeyRecord& key) {
    if (focusView) {
        const int32_t result = focusView->onKeyDown(key);
        if (result != -1) return result;
    }
    if (modalView) {
        const int32_t result = modalView->onKeyDown(key);
        if (result != -1) return result;
    }
    if (key.virtualKey == kVirtualKeyTab)
        return moveFocus(focusView, (key.modifiers & kModifierShift) != 0) ? 1 : -1;
    return -1;
}

int32_t CFrame::onKeyUp(KeyRecord& key) {
    if (focusView) {
        const int32_t result = focusView->onKeyUp(key);
        if (result != -1) return result;
    }
    return modalView ? modalView->onKeyUp(key) : -1;
}

bool CFrame::onWheel(CDrawContext* context, const CPoint& where, CMouseWheelAxis axis,
                     float distance) {
    CView* target = modalView ? modalView : findWheelTarget(where);
    if (!target) return false;
    CDrawContext* used = context ? context : createDrawContext();
    const bool result = target->onWheel(used, where, axis, distance);
    if (!context) used->release();
    return result;
}

// The new focus view takes the focus itself; the old one is told that it lost it.
void CFrame::setFocusView(CView* view) {
    CView* old = focusView;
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

// Tab order is the order in which views were added; a nested view hands on through the
// containers above it before the frame carries on after it.
bool CFrame::moveFocus(CView* from, bool backwards) {
    if (modalView) return false;
    if (!from) {
        if (!focusView) return CViewContainer::moveFocus(nullptr, backwards);
        from = focusView;
    }
    if (isChild(from)) {
        if (CViewContainer::moveFocus(from, backwards)) return true;
        setFocusView(nullptr);
        return false;
    }
    CView* previous = from;
    for (CView* parentView = from->getParentView();
         parentView && parentView->isOfType("CViewContainer");
         parentView = parentView->getParentView()) {
        if (static_cast<CViewContainer*>(parentView)->moveFocus(previous, backwards)) return true;
        previous = parentView;
    }
    return CViewContainer::moveFocus(from, backwards);
}

bool CFrame::setModalView(CView* view) {
    if (view && modalView) return false;
    if (modalView) removeView(modalView, false);
    modalView = view;
    if (view) addView(view);
    return true;
}

CView* CFrame::getModalView() {
    return modalView;
}

CView* CFrame::getViewUnderCursor() {
    return modalView ? modalView : CViewContainer::getViewUnderCursor();
}

// In frame coordinates; without a window, the screen position itself.
bool CFrame::getCursorPosition(CPoint& where) {
    const platform::Point screen = platform::pointerScreenPosition();
    where = CPoint(screen.x, screen.y);
    if (window) {
        const platform::Rect origin = platform::windowScreenRect(window);
        where.offset(-origin.left, -origin.top);
    }
    return true;
}

} // namespace toolkit
