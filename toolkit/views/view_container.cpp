// The container's child list, its own buffer and the operations that only store or forward.
#include "toolkit/views/view_container.h"

#include <cstring>

#include "toolkit/graphics/offscreen_context.h"
#include "toolkit/views/frame.h"

namespace toolkit {
namespace {

// A view taken out of the tree belongs to no frame: whoever still holds it (a control inside
// its own tracking loop, say) can tell, and never reaches a frame that may be gone.
void detach(CView* view) {
    // Called only after onRemoved in both removal paths, so the view still sees its frame and
    // parent while it is told.
    view->setFrame(nullptr);
    view->setParentView(nullptr);
}

} // namespace

CViewContainer::CViewContainer(const CRect& size) : CView(size) {
    background = nullptr;
    setDirty(true); // a new container is dirty
}

// Every child goes twice: the node's reference and the creator's, which the container took over.
CViewContainer::~CViewContainer() {
    // removeAll(true) drops both references of each child and detaches it, so no child that
    // survives keeps a frame or parent pointer to this container.
    removeAll(true);
    // Harmless when no buffer exists, as for a container never attached or already removed.
    dropOffscreen();
}

bool CViewContainer::isOfType(const char* className) {
    if (className && std::strcmp(className, "CViewContainer") == 0) return true;
    return CView::isOfType(className);
}

int32_t CViewContainer::notify(CView*, const char* message) {
    // Compares addresses, not text: only the kMsgCheckIfViewContainer constant itself gets 1,
    // which is how getPointerLocation tells a container parent from other views.
    return message == kMsgCheckIfViewContainer ? 1 : 0;
}

void CViewContainer::addView(CView* view) {
    if (!view) return;
    // Appended at the end: previous is the old last child, next is null.
    auto* node = new ChildNode{view, nullptr, lastChild};
    // The node's own reference; the caller's reference is taken over and dropped by removeView or
    // removeAll when withRelease is true.
    view->retain();
    // Frame and parent are set before onAttached, so a child container attached here builds its
    // buffer with this frame; a container not yet in a frame hands on null.
    view->setFrame(frame);
    view->setParentView(this);
    if (lastChild)
        lastChild->next = node;
    else
        firstChild = node;
    lastChild = node;
    view->onAttached(this);
    view->setDirty(true);
}

void CViewContainer::addView(CView* view, CRect& area, bool enabled) {
    if (!view) return;
    view->setMouseEnabled(enabled);
    view->setMouseArea(area);
    addView(view);
}

void CViewContainer::unlink(ChildNode* node) {
    if (node->previous)
        node->previous->next = node->next;
    else
        firstChild = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        lastChild = node->previous;
}

void CViewContainer::removeView(CView* view, bool withRelease) {
    // Focus leaves before the child is searched for and told, so the frame never keeps a removed
    // view focused.
    if (frame && frame->getFocusView() == view) frame->setFocusView(nullptr);
    for (ChildNode* node = firstChild; node; node = node->next) {
        // Only the first node holding the view is removed; a view added twice keeps its second
        // node.
        if (node->view != view) continue;
        view->onRemoved(this);
        detach(view);
        // With withRelease the caller's reference goes first; the node's reference keeps the view
        // alive until the release below, which may destroy it.
        if (withRelease) view->release();
        unlink(node);
        node->view->release(); // the node's own reference
        delete node;
        return;
    }
}

void CViewContainer::removeAll(bool withRelease) {
    ChildNode* node = firstChild;
    // The list is emptied up front, so a child's onRemoved that asks isChild or countViews already
    // finds nothing.
    firstChild = lastChild = nullptr;
    while (node) {
        ChildNode* next = node->next;
        node->view->onRemoved(this);
        detach(node->view);
        if (withRelease) node->view->release();
        node->view->release();
        delete node;
        node = next;
    }
}

bool CViewContainer::isChild(CView* view) {
    for (ChildNode* node = firstChild; node; node = node->next)
        if (node->view == view) return true;
    return false;
}

int32_t CViewContainer::countViews() {
    int32_t count = 0;
    for (ChildNode* node = firstChild; node; node = node->next)
        ++count;
    return count;
}

CView* CViewContainer::getView(int32_t index) {
    // Counts down while walking: index 2 returns the third child; an index at or past the count
    // returns null.
    if (index < 0) return nullptr;
    for (ChildNode* node = firstChild; node; node = node->next)
        if (index-- == 0) return node->view;
    return nullptr;
}

void CViewContainer::setBackgroundColor(CColor color) {
    backgroundColor = color;
    setDirty(true);
}
CColor CViewContainer::getBackgroundColor() {
    return backgroundColor;
}
void CViewContainer::setBackgroundOffset(CPoint offset) {
    backgroundOffset = offset;
}
const CPoint& CViewContainer::getBackgroundOffset() {
    return backgroundOffset;
}
void CViewContainer::setUpdateMode(int32_t mode) {
    updateMode = mode;
}
int32_t CViewContainer::getUpdateMode() {
    return updateMode;
}

void CViewContainer::loseFocus(CDrawContext* context) {
    for (ChildNode* node = firstChild; node; node = node->next)
        node->view->loseFocus(context);
}

void CViewContainer::takeFocus(CDrawContext* context) {
    for (ChildNode* node = firstChild; node; node = node->next)
        node->view->takeFocus(context);
}

void CViewContainer::createOffscreen() {
    // The buffer takes the container's current width and height, which is why setViewSize rebuilds
    // it.
    offscreen = new COffscreenContext(frame, size.width(), size.height(), colorBlack);
}

void CViewContainer::dropOffscreen() {
    if (offscreen) offscreen->release();
    // Nulling it makes a second drop, as from onRemoved and then the destructor, do nothing.
    offscreen = nullptr;
}

bool CViewContainer::onAttached(CView*) {
    // Built only when attached, with the frame addView has just set, and only once.
    if (drawOffscreen && !offscreen) createOffscreen();
    return true;
}

bool CViewContainer::onRemoved(CView*) {
    // The buffer leaves with the tree; onAttached makes a fresh one if the container is added
    // again.
    dropOffscreen();
    return true;
}

void CViewContainer::setDrawOffscreen(bool state) {
    drawOffscreen = state;
    // Turning drawing off frees the buffer at once; turning it on builds nothing here.
    if (!state) dropOffscreen();
}

void CViewContainer::setViewSize(CRect& rect) {
    size = rect;
    setDirty(true);
    // Rebuilt only if a buffer existed; children and the mouse area keep their rectangles.
    if (offscreen && drawOffscreen) {
        dropOffscreen();
        createOffscreen();
    }
}

CPoint& CViewContainer::convertFromFrame(CPoint& point) {
    // Own origin first, then each container above: with this container at (10,20) inside one at
    // (5,5), the frame point (30,40) becomes (20,20) and then (15,15).
    point.offset(-size.left, -size.top);
    if (parent && parent->isOfType("CViewContainer")) return parent->convertFromFrame(point);
    return point;
}

CPoint& CViewContainer::convertToFrame(CPoint& point) {
    // The reverse of convertFromFrame, adding each origin on the way up.
    point.offset(size.left, size.top);
    if (parent && parent->isOfType("CViewContainer")) return parent->convertToFrame(point);
    return point;
}

// A child counts only when some of it lies inside the container with a positive area.
bool CViewContainer::isDirty() {
    if (dirty) return true;
    // Children's rectangles are in this container's coordinates, so its own area starts at 0,0: in
    // a 100 by 50 container a dirty child at (90,40,120,60) is clipped to 10 by 10 and counts,
    // while one at (100,0,150,20) ends with zero width and does not.
    const CRect area(0, 0, size.width(), size.height());
    for (ChildNode* node = firstChild; node; node = node->next) {
        if (!node->view->isDirty()) continue;
        CRect visible;
        node->view->getViewSize(visible).bound(area);
        if (visible.width() > 0 && visible.height() > 0) return true;
    }
    return false;
}

} // namespace toolkit
