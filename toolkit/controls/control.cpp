/*
 * Holds the state and shared behaviour of controls that carry a value: value, range, default and
 * tag, and redraw detection that compares the value with the one last drawn. Each user change
 * reaches the listener between beginEdit and endEdit. beginEdit moves focus to the control and
 * tells the frame that the tag's edit has begun. Resets, wheel steps and arrow-key steps each run
 * a whole bracket of their own, after clamping to the range. The double-click delay is read from
 * the platform once, at construction.
 */
#include "toolkit/controls/control.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"
#include "toolkit/views/frame.h"

namespace toolkit {
namespace {

// Shorter double clicks than this are not asked of anyone.
constexpr int32_t kShortestDoubleClick = 250;

// Returns the platform's double-click time, capped at the largest int32 so the cast cannot turn
// negative, then raised to at least 250 ms: 0 gives 250, 500 stays 500, 0xFFFFFFFF gives
// 0x7fffffff.
int32_t platformDoubleClickDelay() {
    const uint32_t platformTime = platform::doubleClickTime();
    const uint32_t capped = std::min<uint32_t>(platformTime, 0x7fffffff);
    return std::max(static_cast<int32_t>(capped), kShortestDoubleClick);
}

// Virtual keys of the host interface that step a value.
constexpr uint8_t kKeyLeft = 11;
constexpr uint8_t kKeyUp = 12;
constexpr uint8_t kKeyRight = 13;
constexpr uint8_t kKeyDown = 14;
constexpr uint8_t kKeyModifierShift = 1;

// The fine step under Shift, in single precision as every step is.
constexpr float kFineStepFactor = 0.1f;

} // namespace

int32_t CControlListener::modifierClicked(CDrawContext*, CControl*, MouseButtons) {
    return 0;
}

CControl::CControl(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag), doubleClickDelay(platformDoubleClickDelay()) {
    if (background) setBackground(background);
    // Marks the new control dirty, so its first isDirty check asks for a draw.
    setDirty(true);
}

CControl::~CControl() = default;

// Unequal also when either is not a number, so a NaN value always redraws.
bool CControl::isDirty() {
    return !(oldValue == value) || dirty;
}

// When set, oldValue is also forced unequal to value (-1 for any value but -1, which gets 0): a
// value of 0.5 gives oldValue -1. When cleared, oldValue catches up with value, so isDirty then
// reports only later changes.
void CControl::setDirty(bool state) {
    dirty = state;
    if (state)
        oldValue = value == -1.0f ? 0.0f : -1.0f;
    else
        oldValue = value;
}

bool CControl::isOfType(const char* className) {
    if (className && std::strcmp(className, "CControl") == 0) return true;
    return CView::isOfType(className);
}

void CControl::pumpIdle() {
    if (frame) frame->pumpIdle();
}

void CControl::setValue(float newValue) {
    value = newValue;
}
float CControl::getValue() {
    return value;
}
void CControl::setMin(float newMin) {
    minValue = newMin;
}
float CControl::getMin() {
    return minValue;
}
void CControl::setMax(float newMax) {
    maxValue = newMax;
}
float CControl::getMax() {
    return maxValue;
}
void CControl::setOldValue(float newOldValue) {
    oldValue = newOldValue;
}
float CControl::getOldValue() {
    return oldValue;
}
void CControl::setDefaultValue(float newDefault) {
    defaultValue = newDefault;
}
float CControl::getDefaultValue() {
    return defaultValue;
}
void CControl::setTag(int32_t newTag) {
    tag = newTag;
}
int32_t CControl::getTag() {
    return tag;
}

void CControl::beginEdit() {
    if (!frame) return;
    frame->setFocusView(this);
    frame->beginParameterEdit(tag);
}

void CControl::endEdit() {
    if (frame) frame->endParameterEdit(tag);
}

void CControl::setBackOffset(CPoint offset) {
    backOffset = offset;
}
void CControl::takeBackOffsetFromSize() {
    backOffset = CPoint(size.left, size.top);
}
void CControl::setWheelStep(float step) {
    wheelStep = step;
}
float CControl::getWheelStep() {
    return wheelStep;
}

// The maximum is tested first, and a NaN value fails both tests and stays as it is.
void CControl::clampValue() {
    if (value > maxValue)
        value = maxValue;
    else if (value < minValue)
        value = minValue;
}

// Control and the left button exactly: Control+Shift+click is not a reset.
bool CControl::resetToDefault(CDrawContext* context, MouseButtons buttons) {
    if (buttons != (kButtonLeft | kModControl)) return false;
    // isDirty also counts the dirty flag, so the listener can hear of a reset that left the value
    // unchanged.
    beginEdit();
    value = getDefaultValue();
    if (isDirty() && listener) listener->valueChanged(context, this);
    endEdit();
    return true;
}

void CControl::reportSingleChange(CDrawContext* context) {
    // An unchanged value produces no edit bracket at all, so the frame sees no begin or end.
    if (!isDirty() || !listener) return;
    beginEdit();
    listener->valueChanged(context, this);
    endEdit();
}

bool CControl::stepByWheel(CDrawContext* context, float distance) {
    if (!isMouseEnabled()) return false;
    const MouseButtons buttons = CDrawContext::getMouseButtons();
    // The Shift test reads the mouse-button state, not a key record: with wheelStep 0.1 and
    // distance 1 the value moves by 0.1, or by 0.01 under Shift.
    if (buttons & kModShift)
        value += wheelStep * (distance * kFineStepFactor);
    else
        value += wheelStep * distance;
    clampValue();
    reportSingleChange(context);
    return true;
}

// Returns 1 when the key was one of the four arrows and was used, and -1 for any other key; the
// listener then hears of the change with a null context.
int32_t CControl::stepByKey(const KeyRecord& key) {
    float step;
    switch (key.virtualKey) {
    case kKeyLeft:
    case kKeyDown:
        step = -1.0f;
        break;
    case kKeyUp:
    case kKeyRight:
        step = 1.0f;
        break;
    default:
        return -1;
    }
    // Shift is taken from the key record's own modifiers here, unlike the wheel.
    if (key.modifiers & kKeyModifierShift)
        value += wheelStep * (step * kFineStepFactor);
    else
        value += wheelStep * step;
    clampValue();
    reportSingleChange(nullptr);
    return 1;
}

bool CControl::attachedToOpenFrame() {
    return frame && frame->isOpen();
}

} // namespace toolkit
