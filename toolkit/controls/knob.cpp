/*
 * Implements the rotary control: the value maps linearly to an angle on a sweep that begins at
 * startAngle and spans rangeAngle (negative runs clockwise), with the mapping's scale and base
 * recomputed whenever either angle changes. Drawing turns the value into an angle, then into a
 * point on the circle of the knob's radius less the inset, and draws the handle picture centred
 * there or a shadowed line from the centre. A press passes the listener's modifier hook and the
 * Control-click reset before a tracking loop runs. That loop follows pointer distance (linear) or
 * the angle under the pointer (circular), inside one edit bracket, with the knob retained. Wheel
 * and arrow keys use the base control's stepping.
 */
#include "toolkit/controls/knob.h"

#include <cmath>
#include <cstring>

#include "toolkit/graphics/bitmap.h"
#include "toolkit/views/frame.h"

namespace toolkit {
namespace {

// Angles are stored in single precision and every formula is evaluated in double, rounded where
// it is stored; 2π is added and subtracted in single precision, but "above 2π" compares against
// the double.
constexpr float kTwoPi = 6.2831855f;
// The double-precision 2π; it serves only as intoFullTurn's upper bound.
constexpr double kTwoPiExact = 6.283185307179586;
constexpr float kDefaultStartAngle = 3.9269907f; // 5π/4: lower left
constexpr float kDefaultRangeAngle = -4.712389f; // 3π/2 clockwise over the top
constexpr float kLinearSpan = 200.0f;            // pixels of motion for the whole range
// The frame's knob mouse mode that selects linear tracking.
constexpr int32_t kLinearMouseMode = 2;

float intoFullTurn(float angle) {
    if (angle < 0.0f) angle += kTwoPi;
    if (angle > kTwoPiExact) angle -= kTwoPi;
    return angle;
}

} // namespace

CKnob::CKnob(const CRect& size, CControlListener* listener, int32_t tag, CBitmap* background,
             CBitmap* handleBitmap, const CPoint& bitmapOffset)
    : CControl(size, listener, tag, background), bitmapOffset(bitmapOffset),
      handleBitmap(handleBitmap), radius(static_cast<float>(size.right - size.left) * 0.5f) {
    if (handleBitmap) {
        handleBitmap->retain();
        insetFromHandle();
    }
    // The first call divides by the still-zero range angle; the second call replaces the infinite
    // scale this produces.
    setStartAngle(kDefaultStartAngle);
    setRangeAngle(kDefaultRangeAngle);
    wantsFocus = true;
}

CKnob::~CKnob() {
    if (handleBitmap) handleBitmap->release();
}

bool CKnob::isOfType(const char* className) {
    if (className && std::strcmp(className, "CKnob") == 0) return true;
    return CControl::isOfType(className);
}

void CKnob::insetFromHandle() {
    // Half the handle's width plus 2.5, truncated: an 11-pixel handle gives 8, and a 10-pixel
    // handle gives 7.
    inset = static_cast<int32_t>(static_cast<float>(handleBitmap->getWidth()) * 0.5f + 2.5f);
}

void CKnob::recomputeAngles() {
    // value = angleBase + angleScale × angle. For the defaults (0..1, start 5π/4, range −3π/2) the
    // scale is about −0.2122 and the base about 0.8333, so 0 lies at 5π/4 and 1 at −π/4;
    // halfDeadAngle is π/4.
    angleScale = (maxValue - minValue) / rangeAngle;
    angleBase = minValue - angleScale * startAngle;
    halfDeadAngle = (kTwoPi - std::fabs(rangeAngle)) * 0.5f;
}

void CKnob::setStartAngle(float angle) {
    startAngle = angle;
    recomputeAngles();
    setDirty(true);
}
float CKnob::getStartAngle() {
    return startAngle;
}
void CKnob::setRangeAngle(float angle) {
    rangeAngle = angle;
    recomputeAngles();
    setDirty(true);
}
float CKnob::getRangeAngle() {
    return rangeAngle;
}
void CKnob::setInset(int32_t newInset) {
    inset = newInset;
}
void CKnob::setHandleShadowColor(CColor color) {
    handleShadowColor = color;
    setDirty(true);
}
void CKnob::setHandleColor(CColor color) {
    handleColor = color;
    setDirty(true);
}
void CKnob::setHandleBitmap(CBitmap* bitmap) {
    // Passing null keeps the inset that the old handle had set.
    if (handleBitmap) handleBitmap->release();
    handleBitmap = bitmap;
    if (!bitmap) return;
    bitmap->retain();
    insetFromHandle();
}
void CKnob::setFineFactor(float factor) {
    fineFactor = factor;
}
float CKnob::getFineFactor() {
    return fineFactor;
}

float CKnob::angleOfValue() const {
    // NaN compares false with maxValue, so it is drawn at the start angle.
    if (!std::isfinite(value) || angleScale == 0.0f || !std::isfinite(angleScale))
        return value > maxValue ? startAngle + rangeAngle : startAngle;
    // Inverts the linear map: with the defaults, 0.5 gives (0.5 − 0.8333) / −0.2122 ≈ π/2,
    // straight up.
    return static_cast<float>((static_cast<double>(value) - angleBase) / angleScale);
}

// Cosine and sine are rounded to single precision before they are scaled; the half pixel and
// the truncation put the point on the nearest pixel.
void CKnob::pointForValue(CPoint& point) {
    const float alpha = angleOfValue();
    // Screen y grows downward, hence the minus on the sine. For a knob 40 wide with inset 3, the
    // reach is 17, and 0.5 at π/2 lands on (20, 3).
    const float reach = radius - static_cast<float>(inset);
    const float cosine = static_cast<float>(std::cos(static_cast<double>(alpha)));
    const float sine = static_cast<float>(std::sin(static_cast<double>(alpha)));
    point.h = static_cast<int32_t>(radius + static_cast<double>(cosine) * reach + 0.5);
    point.v = static_cast<int32_t>(radius - static_cast<double>(sine) * reach + 0.5);
}

float CKnob::valueForPoint(CPoint& point) {
    // Flips y so that angles run counter-clockwise from the right, as in pointForValue.
    const float up = radius - static_cast<float>(point.v);
    const float right = static_cast<float>(point.h) - radius;
    float alpha = static_cast<float>(std::atan2(static_cast<double>(up), right));
    // atan2 gives (−π, π]; this moves it into [0, 2π).
    if (alpha < 0.0f) alpha += kTwoPi;
    float a = alpha - startAngle;
    // For a clockwise sweep, a2 is the angle measured from the sweep's end back toward its start.
    // With the defaults, a pointer straight up gives a = −3π/4, a2 = 3π/4 and value −0.2122 ×
    // 2.356 + 1 = 0.5; a pointer at α 4.5 gives a3 ≈ 5.29, past −rangeAngle ≈ 4.71, hence the
    // minimum.
    if (rangeAngle < 0.0f) {
        float a2 = a - rangeAngle; // counter-clockwise from the end of the sweep
        const float a3 = intoFullTurn(a2);
        if (a3 > halfDeadAngle - rangeAngle) return maxValue; // dead zone, nearer the maximum
        if (a3 > -rangeAngle) return minValue;                // dead zone, nearer the minimum
        // Outside the band from −halfDeadAngle to halfDeadAngle − rangeAngle, a2 is moved by one
        // turn, so the linear formula stays in the turn where a3 was found inside the sweep.
        if (a2 > halfDeadAngle - rangeAngle)
            a2 -= kTwoPi;
        else if (a2 < -halfDeadAngle)
            a2 += kTwoPi;
        return static_cast<float>(static_cast<double>(angleScale) * a2 + maxValue);
    }
    // For a counter-clockwise sweep, a3 just past the end (up to half the dead zone) gives the
    // maximum; any further round, nearer the start, gives the minimum.
    const float a3 = intoFullTurn(a);
    if (a3 > rangeAngle + halfDeadAngle) return minValue;
    if (a3 > rangeAngle) return maxValue;
    if (a > rangeAngle + halfDeadAngle)
        a -= kTwoPi;
    else if (a < -halfDeadAngle)
        a += kTwoPi;
    return static_cast<float>(static_cast<double>(angleScale) * a + minValue);
}

void CKnob::draw(CDrawContext* context) {
    if (background) {
        if (transparent)
            background->drawTransparent(context, size, bitmapOffset);
        else
            background->draw(context, size, bitmapOffset);
    }
    drawHandle(context);
    // Brings oldValue up to the drawn value, so isDirty stays false until the value moves.
    setDirty(false);
}

void CKnob::drawHandle(CDrawContext* context) {
    CPoint c;
    pointForValue(c);
    if (handleBitmap) {
        const int32_t w = handleBitmap->getWidth(), h = handleBitmap->getHeight();
        // Centres the picture on the point using integer halves: an 11×11 handle at (20, 3) on a
        // knob at (100, 50) is drawn from (115, 48).
        const int32_t left = size.left + c.h - w / 2, top = size.top + c.v - h / 2;
        handleBitmap->drawTransparent(context, CRect(left, top, left + w, top + h), CPoint(0, 0));
        return;
    }
    // The shadow line runs from one pixel left of the centre; the shift by (1, −1) then puts the
    // handle on the centre column, one row higher.
    CPoint origin(size.left + (size.right - size.left) / 2 - 1,
                  size.top + (size.bottom - size.top) / 2);
    CPoint tip(size.left + c.h - 1, size.top + c.v);
    context->setFrameColor(handleShadowColor);
    context->moveTo(tip);
    context->lineTo(origin);
    // The handle itself lies one pixel right of and above its shadow.
    tip.offset(1, -1);
    origin.offset(1, -1);
    context->setFrameColor(handleColor);
    context->moveTo(tip);
    context->lineTo(origin);
}

bool CKnob::linearGesture(MouseButtons buttons) {
    // Mode 2 means linear, and Alt inverts the choice: mode 2 with Alt tracks circularly, and
    // without a frame, Alt alone gives linear.
    const int32_t mode = frame ? frame->getKnobMouseMode() : 0;
    return (mode == kLinearMouseMode) != ((buttons & kModAlt) != 0);
}

void CKnob::onMouseDown(CDrawContext* context, CPoint& where, MouseButtons buttons) {
    if (!isMouseEnabled()) return;
    // -1 means the caller has no button state, so it is read from the platform.
    if (buttons == -1) buttons = CDrawContext::getMouseButtons();
    if (!(buttons & kButtonLeft)) return;
    // Only presses with a modifier reach the hook; a non-zero answer ends the press before the
    // reset is tried.
    if (listener && (buttons & kModifierMask) &&
        listener->modifierClicked(context, this, buttons) != 0)
        return;
    if (resetToDefault(context, buttons)) return;
    // Keeps the knob alive while the loop calls out to the listener and the frame.
    TrackingHold hold(this);
    if (linearGesture(buttons))
        trackLinear(context, where, buttons);
    else
        trackCircular(context, where);
}

// Right and up raise the value, 200 pixels for the whole range (times the fine factor under
// Shift). A change of the buttons rescales from where the value is, so it never jumps.
void CKnob::trackLinear(CDrawContext* context, CPoint& where, MouseButtons buttons) {
    const float range = maxValue - minValue;
    float startValue = value;
    // Value per pixel: with a range of 1, normal is 1/200 = 0.005; under Shift with fineFactor 1.5
    // it is 1/300 ≈ 0.0033.
    float coef = range / ((buttons & kModShift) ? fineFactor * kLinearSpan : kLinearSpan);
    MouseButtons lastButtons = buttons;
    const CPoint firstPoint = where;
    CPoint lastWhere(-1, -1);
    beginEdit();
    MouseButtons now;
    do {
        now = CDrawContext::getMouseButtons();
        if (where != lastWhere) {
            lastWhere = where;
            // Pixels right plus pixels up since the press: 30 right and 10 up give d = 40, which
            // is 0.2 at 0.005.
            const int32_t d = (where.h - firstPoint.h) + (firstPoint.v - where.v);
            // Shifts startValue so that d × newCoef + startValue equals the current value: at d =
            // 40, going from 0.005 to 0.0033 adds about 0.067.
            if (now != lastButtons) {
                const float span = (now & kModShift) ? fineFactor * kLinearSpan : kLinearSpan;
                const float newCoef = range / span;
                startValue =
                    static_cast<float>(startValue + static_cast<double>(d) * (coef - newCoef));
                coef = newCoef;
                lastButtons = now;
            }
            value = static_cast<float>(static_cast<double>(d) * coef + startValue);
            clampValue();
            if (isDirty() && listener) listener->valueChanged(context, this);
        }
        // The buttons tested below were read at the top of this pass; the loop ends on release of
        // the left button or once the frame is closed or gone.
        getPointerLocation(context, where);
        pumpIdle();
    } while ((now & kButtonLeft) && attachedToOpenFrame());
    endEdit();
}

// The value jumps to the angle under the pointer and follows it around; crossing the dead zone
// holds the value at the end it left until the pointer comes back within half the range.
void CKnob::trackCircular(CDrawContext* context, CPoint& where) {
    const float halfRange = (maxValue - minValue) * 0.5f;
    CPoint inKnob(where.h - size.left, where.v - size.top);
    // Starts at the value under the press point, so the first pass jumps straight to it.
    float previousValue = valueForPoint(inKnob);
    CPoint lastWhere(-1, -1);
    beginEdit();
    MouseButtons now;
    do {
        now = CDrawContext::getMouseButtons();
        if (where != lastWhere) {
            lastWhere = where;
            where.offset(-size.left, -size.top);
            const float v = valueForPoint(where);
            value = v;
            // A jump of more than half the range means the pointer crossed the dead zone. From
            // 0.95 to 0.02 on 0..1 the value holds at the maximum, and previousValue stays put
            // until the pointer returns within half the range.
            if (previousValue - v > halfRange)
                value = maxValue;
            else if (v - previousValue > halfRange)
                value = minValue;
            else
                previousValue = v;
            // isDirty compares with the value last drawn or with the dirty flag.
            if (isDirty() && listener) listener->valueChanged(context, this);
        }
        getPointerLocation(context, where);
        pumpIdle();
    } while ((now & kButtonLeft) && attachedToOpenFrame());
    endEdit();
}

int32_t CKnob::onKeyDown(KeyRecord& key) {
    return stepByKey(key);
}

bool CKnob::onWheel(CDrawContext* context, const CPoint&, float distance) {
    return stepByWheel(context, distance);
}

} // namespace toolkit
