// Drawing a container, whole or in part: background first, then every child in order, each
// clipped to its own rectangle; directly into the target (shifted to the container's origin) or
// through the container's own buffer. Repaints from below and updates of dirty children.
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/offscreen_context.h"
#include "toolkit/views/frame.h"
#include "toolkit/views/view_container.h"

namespace toolkit {
namespace {

CRect clipped(CRect rect, const CRect& clip) {
    return rect.bound(clip);
}

} // namespace

CDrawContext* CViewContainer::beginDrawing(CDrawContext* target, CPoint& savedScreen,
                                           CPoint& savedOffset) {
    if (drawOffscreen && !offscreen) createOffscreen();
    if (offscreen && transparent) offscreen->copyBehind(target, size);
    savedScreen = target->screenOffset;
    savedOffset = target->offset;
    if (drawOffscreen) return offscreen;
    target->screenOffset.offset(size.left, size.top);
    target->offset.offset(size.left, size.top);
    return target;
}

void CViewContainer::endDrawing(CDrawContext* target, const CRect& destination,
                                const CPoint& source, const CPoint& savedScreen,
                                const CPoint& savedOffset) {
    if (drawOffscreen) {
        offscreen->copyFrom(target, destination, source);
    } else {
        target->screenOffset = savedScreen;
        target->offset = savedOffset;
    }
}

// The target's clip, read once the target is shifted. For a buffered container other than the
// frame it is moved to start at (0, 0), the buffer's own origin.
CRect CViewContainer::oldClipFor(CDrawContext* target) {
    CRect clip = target->getClipRect();
    if (drawOffscreen && static_cast<CView*>(frame) != this) clip.offset(-clip.left, -clip.top);
    return clip;
}

void CViewContainer::drawBackground(CDrawContext* context, const CRect& rect) {
    if (background) {
        if (transparent)
            background->drawTransparent(context, rect, backgroundOffset);
        else
            background->draw(context, rect, backgroundOffset);
    } else if (!transparent) {
        context->setFillColor(backgroundColor);
        context->fillRect(rect);
    }
}

void CViewContainer::draw(CDrawContext* target) {
    if (!target) return;
    CPoint savedScreen, savedOffset;
    CDrawContext* context = beginDrawing(target, savedScreen, savedOffset);
    const CRect area(0, 0, size.width(), size.height());
    const CRect savedClip = target->getClipRect();
    const CRect oldClip = oldClipFor(target);

    context->setClipRect(clipped(area, oldClip));
    drawBackground(context, area);
    for (ChildNode* node = firstChild; node; node = node->next) {
        CRect childSize;
        context->setClipRect(clipped(node->view->getViewSize(childSize), oldClip));
        node->view->draw(context);
    }
    context->setClipRect(savedClip);
    endDrawing(target, size, CPoint(0, 0), savedScreen, savedOffset);
    setDirty(false);
}

// A dirty child that the update area covers only in part stays dirty, to be drawn whole later.
void CViewContainer::drawRect(CDrawContext* target, const CRect& updateRect) {
    if (!target) return;
    CPoint savedScreen, savedOffset;
    CDrawContext* context = beginDrawing(target, savedScreen, savedOffset);
    const CRect update = clipped(updateRect, size);
    CRect client = update;
    client.offset(-size.left, -size.top);
    const CRect savedClip = target->getClipRect();
    const CRect newClip = clipped(client, oldClipFor(target));

    context->setClipRect(newClip);
    drawBackgroundArea(context, client);
    for (ChildNode* node = firstChild; node; node = node->next) {
        CView* child = node->view;
        if (!child->overlapsRect(client)) continue;
        CRect childSize;
        child->getViewSize(childSize);
        const CRect visible = clipped(childSize, newClip);
        if (visible.width() == 0 || visible.height() == 0) continue;
        context->setClipRect(visible);
        const bool wasDirty = child->isDirty();
        child->drawRect(context, client);
        if (wasDirty && visible != childSize) child->setDirty(true);
    }
    context->setClipRect(savedClip);
    endDrawing(target, update, client.topLeft(), savedScreen, savedOffset);
    setDirty(false);
}

void CViewContainer::drawBackgroundArea(CDrawContext* context, CRect& rect) {
    if (background) {
        const CRect saved = context->getClipRect();
        context->setClipRect(clipped(rect, saved));
        const CRect whole(0, 0, background->getWidth(), background->getHeight());
        if (transparent)
            background->drawTransparent(context, whole, backgroundOffset);
        else
            background->draw(context, whole, backgroundOffset);
        context->setClipRect(saved);
    } else if (!transparent) {
        context->setFillColor(backgroundColor);
        context->fillRect(rect);
    }
}

// `rect` is in local space; it is passed up (transparent) or drawn here in the parent's space,
// with the context shifted to where the parent's origin lies in the frame.
void CViewContainer::repaintRect(CDrawContext* context, CRect rect) {
    rect.offset(size.left, size.top);
    if (transparent) {
        if (parent)
            parent->repaintRect(context, rect);
        else if (frame)
            frame->drawRect(context, rect);
        return;
    }
    if (!parent || !context) {
        drawRect(context, rect); // the frame makes its own context when given none
        return;
    }
    const CPoint savedScreen = context->screenOffset, savedOffset = context->offset;
    CPoint origin(0, 0);
    parent->convertToFrame(origin);
    context->screenOffset.offset(origin.h, origin.v);
    context->offset.offset(origin.h, origin.v);
    drawRect(context, rect);
    context->screenOffset = savedScreen;
    context->offset = savedOffset;
}

void CViewContainer::update(CDrawContext* context) {
    const CRect area(0, 0, size.width(), size.height());
    if (updateMode == 0) {
        if (!isDirty()) return;
        repaintRect(context, area);
        setDirty(false);
    } else if (updateMode == 1) {
        if (dirty) {
            repaintRect(context, area);
        } else {
            for (ChildNode* node = firstChild; node; node = node->next) {
                CView* child = node->view;
                if (!child->isDirty() || !child->overlapsRect(area)) continue;
                if (child->notify(this, kMsgCheckIfViewContainer) != 0) {
                    child->update(context);
                } else {
                    CRect childSize;
                    child->repaintRect(context, clipped(child->getViewSize(childSize), area));
                }
            }
        }
        setDirty(false);
    }
}

} // namespace toolkit
