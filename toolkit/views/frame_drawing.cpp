// Drawing of the frame: the whole of it, a rectangle of it, and the idle update that redraws
// dirty views into the back buffer and puts what changed on the window in one copy.
#include <algorithm>

#include "toolkit/graphics/offscreen_context.h"
#include "toolkit/views/frame.h"

namespace toolkit {

void CFrame::draw(CDrawContext* context) {
    firstPaintPending = false;
    CDrawContext* target = context ? context : frameContext;
    CViewContainer::draw(target);
    if (target && target == backBuffer) backBufferComplete = true;
}

void CFrame::drawRect(CDrawContext* context, const CRect& updateRect) {
    firstPaintPending = false;
    CDrawContext* target = context ? context : createDrawContext();
    const CRect oldClip = target->getClipRect();
    CRect clip = updateRect;
    target->setClipRect(clip.bound(oldClip));
    if (updateRect.width() > 0 && updateRect.height() > 0) {
        CViewContainer::drawRect(target, updateRect);
        if (target == backBuffer && clip == CRect(0, 0, size.width(), size.height()))
            backBufferComplete = true;
    }
    target->setClipRect(oldClip);
    if (!context) target->release();
}

// Nothing before the window's first paint: the host may not have shown it yet.
void CFrame::idle() {
    if (!isOpen() || firstPaintPending || !isDirty()) return;
    CDrawContext* context = createDrawContext();
    update(context);
    context->release();
}

// Without a back buffer the dirty views are drawn straight into the given context.
void CFrame::update(CDrawContext* context) {
    if (!isOpen() || areUpdatesSuspended()) return;
    CDrawContext* saved = frameContext;
    COffscreenContext* buffer = getBackBuffer();
    CDrawContext* target = buffer ? static_cast<CDrawContext*>(buffer) : context;
    if (!target) return;
    frameContext = target;
    // A buffer made since the last update (at a new size, say) holds nothing yet: copying it
    // whole would put black over the window, so it is drawn whole first.
    CRect changed(0, 0, size.width(), size.height());
    if (dirty || (buffer && !backBufferComplete)) {
        draw(target);
        setDirty(false);
    } else {
        changed = updateChildren(target);
    }
    // The rest of the window already shows the buffer: a moved slider costs the copy of its
    // own rectangle, not of the whole editor.
    if (buffer && changed.width() > 0 && changed.height() > 0)
        buffer->copyFrom(context, changed, changed.topLeft());
    frameContext = saved;
}

// Each child within its own rectangle: a dirty one climbs back to drawRect, which redraws that
// area with everything overlapping it. Answers the area that was redrawn.
CRect CFrame::updateChildren(CDrawContext* target) {
    const CRect clip = target->getClipRect();
    CRect changed;
    bool anyChanged = false;
    auto include = [&](const CRect& area) {
        if (area.width() <= 0 || area.height() <= 0) return;
        if (!anyChanged) {
            changed = area;
            anyChanged = true;
            return;
        }
        changed = CRect(std::min(changed.left, area.left), std::min(changed.top, area.top),
                        std::max(changed.right, area.right), std::max(changed.bottom, area.bottom));
    };
    if (modalView && modalView->isDirty()) {
        CRect modalSize;
        include(modalView->getViewSize(modalSize));
        modalView->update(target);
    }
    for (ChildNode* node = firstChild; node; node = node->next) {
        CRect childSize;
        node->view->getViewSize(childSize);
        if (node->view->isDirty()) include(CRect(childSize).bound(clip));
        target->setClipRect(childSize.bound(clip));
        node->view->update(target);
    }
    target->setClipRect(clip);
    return changed;
}

// Straight onto the window, outside the back buffer; the editor never needs it.
void CFrame::drawView(CView* view) {
    if (view && !isChild(view)) view = nullptr;
    CDrawContext* context = createDrawContext();
    if (!context) return;
    if (view)
        view->draw(context);
    else
        draw(context);
    context->release();
}

// Touching counts as overlapping.
void CFrame::invalidate(const CRect& rect) {
    for (ChildNode* node = firstChild; node; node = node->next) {
        CRect childSize;
        if (node->view->getViewSize(childSize).rectOverlap(rect)) node->view->setDirty(true);
    }
}

} // namespace toolkit
