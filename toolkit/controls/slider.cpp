#include "toolkit/controls/slider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/offscreen_context.h"

namespace toolkit {

CSlider::CSlider(const CRect& size, CControlListener* listener, int32_t tag, int32_t minPosition,
                 int32_t maxPosition, CBitmap* handleBitmap, CBitmap* background,
                 const CPoint& bitmapOffset, int32_t style)
    : CControl(size, listener, tag, background), bitmapOffset(bitmapOffset),
      handleBitmap(handleBitmap), style(style), handleTravel(maxPosition - minPosition),
      controlWidth(size.width()), controlHeight(size.height()) {
    if (handleBitmap) {
        handleBitmap->retain();
        handleWidth = handleBitmap->getWidth();
        handleHeight = handleBitmap->getHeight();
    }
    minPos = minPosition - (horizontal() ? size.left : size.top);
    setHandleOffset(CPoint(0, 0));
    wantsFocus = true;
}

// The off-screen buffer goes when the slider leaves its container.
CSlider::~CSlider() {
    if (handleBitmap) handleBitmap->release();
}

bool CSlider::isOfType(const char* className) {
    if (className && std::strcmp(className, "CSlider") == 0) return true;
    return CControl::isOfType(className);
}

void CSlider::setHandleTransparent(bool state) {
    handleTransparent = state;
}
void CSlider::setJumpOnClick(bool state) {
    jumpOnClick = state;
}
bool CSlider::getJumpOnClick() {
    return jumpOnClick;
}

void CSlider::setHandleOffset(CPoint offset) {
    handleOffset = offset;
    if (horizontal()) {
        handleMin = handleOffset.h + minPos;
        handleMax = handleMin + handleTravel + handleWidth;
    } else {
        handleMin = handleOffset.v + minPos;
        handleMax = handleMin + handleTravel + handleHeight;
    }
}

void CSlider::setHandleBitmap(CBitmap* bitmap) {
    if (handleBitmap) handleBitmap->release();
    handleBitmap = bitmap;
    if (!bitmap) return;
    bitmap->retain();
    handleWidth = bitmap->getWidth();
    handleHeight = bitmap->getHeight();
}

CBitmap* CSlider::getHandleBitmap() {
    return handleBitmap;
}
void CSlider::setFineFactor(float factor) {
    fineFactor = factor;
}
float CSlider::getFineFactor() {
    return fineFactor;
}

bool CSlider::onAttached(CView*) {
    destroyOffscreen();
    offscreen = new COffscreenContext(frame, controlWidth, controlHeight, colorBlack);
    return true;
}

bool CSlider::onRemoved(CView*) {
    destroyOffscreen();
    return true;
}

void CSlider::destroyOffscreen() {
    if (offscreen) offscreen->release();
    offscreen = nullptr;
}

float CSlider::drawingPosition() const {
    // A value that is not a number is drawn at the minimum's end rather than anywhere.
    const float shown = std::isnan(value) ? minValue : value;
    return (style & (kSliderGrowsRight | kSliderGrowsDown)) ? shown : 1.0f - shown;
}

// Truncated toward zero as the pixel grid needs; a shift beyond any screen is held to a
// generous bound first, so the conversion is always defined.
int32_t CSlider::handleShift() const {
    const float shift = static_cast<float>(handleTravel) * drawingPosition();
    constexpr float kLimit = 1.0e6f;
    if (std::isnan(shift)) return 0;
    if (shift < -kLimit) return -static_cast<int32_t>(kLimit);
    if (shift > kLimit) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(shift);
}

// In control space. The near edge is raised to handleMin and the far edge lowered to handleMax,
// so a value a little beyond the far end of the range shows the handle cut off at the end of the
// track. Only a value so far beyond it that the near edge passes handleMax, which would turn the
// rectangle inside out, keeps the handle whole at that end.
CRect CSlider::handleRect() const {
    CRect rect;
    if (horizontal()) {
        rect.top = handleOffset.v;
        rect.bottom = rect.top + handleHeight;
        placeAlongTravel(handleOffset.h, handleWidth, rect.left, rect.right);
    } else {
        rect.left = handleOffset.h;
        rect.right = rect.left + handleWidth;
        placeAlongTravel(handleOffset.v, handleHeight, rect.top, rect.bottom);
    }
    return rect;
}

void CSlider::placeAlongTravel(int32_t offset, int32_t length, int32_t& nearEdge,
                               int32_t& farEdge) const {
    nearEdge = std::max(offset + handleShift(), handleMin);
    farEdge = std::min(nearEdge + length, handleMax);
    if (nearEdge > farEdge) nearEdge = std::max(handleMin, handleMax - length);
}

void CSlider::draw(CDrawContext* context) {
    CDrawContext* target = offscreen ? offscreen : context;
    if (offscreen && transparent) offscreen->copyBehind(context, size);

    CRect back(0, 0, controlWidth, controlHeight);
    CRect handle = handleRect();
    if (!offscreen) {
        back.offset(size.left, size.top);
        handle.offset(size.left, size.top);
    }
    if (background) {
        if (transparent)
            background->drawTransparent(target, back, bitmapOffset);
        else
            background->draw(target, back, bitmapOffset);
    }
    if (handleBitmap) {
        if (handleTransparent)
            handleBitmap->drawTransparent(target, handle, CPoint(0, 0));
        else
            handleBitmap->draw(target, handle, CPoint(0, 0));
    }
    if (offscreen) offscreen->copyFrom(context, size, CPoint(0, 0));
    setDirty(false);
}

bool CSlider::grabReference(const CPoint& where, int32_t& delta) const {
    delta = horizontal() ? handleOffset.h + size.left : handleOffset.v + size.top;
    if (jumpOnClick) {
        delta += (horizontal() ? handleWidth : handleHeight) / 2 - 1;
        return true;
    }
    CRect handle;
    int32_t handlePos;
    if (horizontal()) {
        handlePos = handleShift() + handleOffset.h + size.left;
        handle = CRect(handlePos, handleOffset.v + size.top, handlePos + handleWidth,
                       handleOffset.v + size.top + handleHeight);
    } else {
        handlePos = handleShift() + handleOffset.v + size.top;
        handle = CRect(handleOffset.h + size.left, handlePos,
                       handleOffset.h + size.left + handleWidth, handlePos + handleHeight);
    }
    // All four edges count as inside.
    if (where.h < handle.left || where.h > handle.right || where.v < handle.top ||
        where.v > handle.bottom)
        return false;
    delta += (horizontal() ? where.h : where.v) - handlePos;
    return true;
}

// The pointer's place along the travel as a value; a slider without travel has none to give.
float CSlider::valueAt(const CPoint& where, int32_t delta) const {
    if (handleTravel == 0) return minValue;
    const int32_t along = (horizontal() ? where.h : where.v) - delta;
    float position = static_cast<float>(along) / static_cast<float>(handleTravel);
    if (style & (kSliderGrowsLeft | kSliderGrowsUp)) position = 1.0f - position;
    return position;
}

void CSlider::onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) {
    if (!isMouseEnabled()) return;
    if (buttons == -1) buttons = CDrawContext::getMouseButtons();
    if (listener && (buttons & kModifierMask) &&
        listener->modifierClicked(context, this, buttons) != 0)
        return;
    if (resetToDefault(context, buttons)) return;
    if (!(buttons & kButtonLeft)) return;
    int32_t delta;
    if (!grabReference(where, delta)) return;
    track(context, where, buttons, delta);
}

// The modal drag: runs until the left button is up, keeping the display and the host alive.
void CSlider::track(CDrawContext* context, CPoint& where, MouseButtons buttons, int32_t delta) {
    TrackingHold hold(this);
    float fineBase = value;
    MouseButtons lastButtons = buttons;
    beginEdit();
    bool firstPass = true;
    while (attachedToOpenFrame()) {
        MouseButtons now = CDrawContext::getMouseButtons();
        // A click that was over before its press reached us still moves the handle once.
        if (!(now & kButtonLeft) && firstPass) now = buttons;
        if (!(now & kButtonLeft)) break;
        firstPass = false;
        if (now != lastButtons && (now & kModShift)) {
            lastButtons = now;
            fineBase = value;
        } else if (!(now & kModShift)) {
            fineBase = value;
        }
        value = valueAt(where, delta);
        if ((now & kModShift) && fineFactor != 0.0f)
            value = fineBase + (value - fineBase) / fineFactor;
        clampValue();
        if (isDirty() && listener) listener->valueChanged(context, this);
        getPointerLocation(context, where);
        pumpIdle();
    }
    endEdit();
}

int32_t CSlider::onKeyDown(KeyRecord& key) {
    return stepByKey(key);
}

bool CSlider::onWheel(CDrawContext* context, const CPoint&, float distance) {
    return stepByWheel(context, distance);
}

CVerticalSlider::CVerticalSlider(const CRect& size, CControlListener* listener, int32_t tag,
                                 int32_t minPosition, int32_t maxPosition, CBitmap* handleBitmap,
                                 CBitmap* background, const CPoint& bitmapOffset)
    : CSlider(size, listener, tag, minPosition, maxPosition, handleBitmap, background, bitmapOffset,
              kSliderVertical | kSliderGrowsUp) {}

} // namespace toolkit
