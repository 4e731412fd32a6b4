// Routing to children: presses to the topmost mouse-enabled child hit, keys last to first, wheel
// and drags to the child under the point, view lookup and focus traversal.
#include "toolkit/views/frame.h"
#include "toolkit/views/view_container.h"

namespace toolkit {
namespace {

// Shifts a context to a container's origin for as long as it lives.
class ShiftedContext {
  public:
    // Moves both the screen offset and the drawing offset by the container's origin, after saving
    // the old values; a null context makes the object do nothing.
    ShiftedContext(CDrawContext* context, const CPoint& origin) : context(context) {
        if (!context) return;
        savedScreen = context->screenOffset;
        savedOffset = context->offset;
        context->screenOffset.offset(origin.h, origin.v);
        context->offset.offset(origin.h, origin.v);
    }
    ~ShiftedContext() {
        if (!context) return;
        context->screenOffset = savedScreen;
        context->offset = savedOffset;
    }
    // Copying is forbidden so that the saved offsets are restored once, by the one object that
    // shifted them.
    ShiftedContext(const ShiftedContext&) = delete;
    ShiftedContext& operator=(const ShiftedContext&) = delete;

  private:
    CDrawContext* context;
    CPoint savedScreen, savedOffset;
};

bool inMouseArea(CView* view, const CPoint& where) {
    CRect area;
    return view->getMouseArea(area).pointInside(where);
}

} // namespace

void CViewContainer::onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) {
    // Children are placed relative to the container, so the point moves into its coordinates: a
    // container at (10,20) turns a press at (15,25) into (5,5).
    CPoint local(where.h - size.left, where.v - size.top);
    // -1 means the buttons are unknown; they are read now only when there is a context.
    if (buttons == -1 && context) buttons = CDrawContext::getMouseButtons();
    // Later children lie on top, so the walk runs from last to first. The first mouse-enabled
    // child whose hitTest accepts takes the press, and no other child hears of it. A press on no
    // child is dropped.
    for (ChildNode* node = lastChild; node; node = node->previous) {
        CView* child = node->view;
        if (child && child->isMouseEnabled() && child->hitTest(local, buttons)) {
            child->onMouseDown(context, local, buttons);
            return;
        }
    }
}

int32_t CViewContainer::onKeyDown(KeyRecord& key) {
    // -1 means unhandled. The first child, counting from the last, to answer anything else ends
    // the walk, and its answer is returned; with no children the result is -1.
    for (ChildNode* node = lastChild; node; node = node->previous) {
        const int32_t result = node->view->onKeyDown(key);
        if (result != -1) return result;
    }
    return -1;
}

int32_t CViewContainer::onKeyUp(KeyRecord& key) {
    for (ChildNode* node = lastChild; node; node = node->previous) {
        const int32_t result = node->view->onKeyUp(key);
        if (result != -1) return result;
    }
    return -1;
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, CMouseWheelAxis axis,
                             float distance) {
    CView* child = findWheelTarget(where);
    if (!child) return false;
    const CPoint local(where.h - size.left, where.v - size.top);
    // The context follows the point into container coordinates for the child's call, and it gets
    // its old offsets back when the function returns.
    ShiftedContext shifted(context, size.topLeft());
    return child->onWheel(context, local, axis, distance);
}

bool CViewContainer::onWheel(CDrawContext* context, const CPoint& where, float distance) {
    // The form without an axis is the vertical wheel.
    return onWheel(context, where, kMouseWheelAxisY, distance);
}

void CViewContainer::onDragEnter(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    if (!frame) return;
    ShiftedContext shifted(context, size.topLeft());
    const CPoint local(where.h - size.left, where.v - size.top);
    // A view still marked from an earlier drag is told it left before the view under the point is
    // entered.
    if (dragView) dragView->onDragLeave(context, drag, local);
    // findViewAt takes the point in the parent's coordinates, because it subtracts the origin
    // itself.
    dragView = findViewAt(where, false);
    if (dragView) dragView->onDragEnter(context, drag, local);
}

void CViewContainer::onDragMove(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    if (!frame) return;
    ShiftedContext shifted(context, size.topLeft());
    const CPoint local(where.h - size.left, where.v - size.top);
    CView* view = findViewAt(where, false);
    // Crossing from one child to another sends leave to the old child and enter to the new one,
    // but no move. A move goes only to a view that was already under the pointer.
    if (view != dragView) {
        if (dragView) dragView->onDragLeave(context, drag, local);
        if (view) view->onDragEnter(context, drag, local);
        dragView = view;
    } else if (dragView) {
        dragView->onDragMove(context, drag, local);
    }
}

void CViewContainer::onDragLeave(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    if (!frame) return;
    ShiftedContext shifted(context, size.topLeft());
    const CPoint local(where.h - size.left, where.v - size.top);
    if (dragView) dragView->onDragLeave(context, drag, local);
    // Forgetting the view lets the next drag begin with an enter.
    dragView = nullptr;
}

bool CViewContainer::onDrop(CDrawContext* context, CDragContainer* drag, const CPoint& where) {
    if (!frame) return false;
    ShiftedContext shifted(context, size.topLeft());
    const CPoint local(where.h - size.left, where.v - size.top);
    CView* view = findViewAt(where, false);
    if (view != dragView) {
        if (dragView) dragView->onDragLeave(context, drag, local);
        dragView = view;
    }
    bool result = false;
    if (dragView) {
        result = dragView->onDrop(context, drag, local);
        // After the drop the target also gets a leave, so every enter is closed by a leave whether
        // the drop lands or not.
        dragView->onDragLeave(context, drag, local);
    }
    dragView = nullptr;
    return result;
}

// Mouse areas only: neither mouseEnabled nor hitTest overrides are asked.
CView* CViewContainer::findViewAt(const CPoint& where, bool deep) {
    if (!frame) return nullptr;
    const CPoint local(where.h - size.left, where.v - size.top);
    for (ChildNode* node = lastChild; node; node = node->previous) {
        CView* child = node->view;
        // Only the child's mouse area is tested, and the topmost child whose area holds the point
        // wins.
        if (!child || !inMouseArea(child, local)) continue;
        // In deep mode a hit container answers for the point. Whatever it finds, even null, is
        // returned, and the children below it are not tried.
        if (deep && child->isOfType("CViewContainer"))
            return static_cast<CViewContainer*>(child)->findViewAt(local, true);
        return child;
    }
    return nullptr;
}

// Like a press, the wheel goes to the topmost child under the point that takes the mouse: a
// passive view laid over the controls (the editor's section labels) must not swallow it.
CView* CViewContainer::findWheelTarget(const CPoint& where) {
    if (!frame) return nullptr;
    const CPoint local(where.h - size.left, where.v - size.top);
    for (ChildNode* node = lastChild; node; node = node->previous) {
        CView* child = node->view;
        // A child that does not take the mouse is passed over, so the child under it can get the
        // wheel.
        if (child && child->isMouseEnabled() && inMouseArea(child, local)) return child;
    }
    return nullptr;
}

CView* CViewContainer::getViewUnderCursor() {
    if (!frame) return nullptr;
    CPoint where;
    frame->getCursorPosition(where);
    convertFromFrame(where);
    // Neither isMouseEnabled nor nested containers are considered here: the topmost direct child
    // whose mouse area holds the pointer is returned.
    for (ChildNode* node = lastChild; node; node = node->previous)
        if (node->view && inMouseArea(node->view, where)) return node->view;
    return nullptr;
}

// Gives the focus to the first view after `from` (before it, backwards) that wants it,
// descending into nested containers.
bool CViewContainer::moveFocus(CView* from, bool backwards) {
    // With no starting view, the walk takes the first view it meets. Otherwise every view up to
    // and including `from` is skipped, so a `from` that is not a child moves nothing and the
    // result is false. With children A, B, C, moving forward from A tries B first.
    bool passed = from == nullptr;
    for (ChildNode* node = backwards ? lastChild : firstChild; node;
         node = backwards ? node->previous : node->next) {
        CView* view = node->view;
        if (!passed) {
            passed = view == from;
            continue;
        }
        if (view->getWantsFocus()) {
            // Without a frame the view still counts as found, though no focus changes.
            if (frame) frame->setFocusView(view);
            return true;
        }
        // A container that does not want the focus itself is searched from its own start in the
        // same direction, and the walk carries on past it when nothing inside wants the focus.
        if (view->isOfType("CViewContainer") &&
            static_cast<CViewContainer*>(view)->moveFocus(nullptr, backwards))
            return true;
    }
    return false;
}

} // namespace toolkit
