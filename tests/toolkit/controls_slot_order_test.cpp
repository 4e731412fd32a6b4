// Proves that the control classes keep the documented order of their virtual operations after
// the view's, so that classes derived from them line up.
#include <gtest/gtest.h>

#include "tests/support/slot_order.h"
#include "toolkit/controls/knob.h"
#include "toolkit/controls/slider.h"

using namespace toolkit;

// Slot numbers are entries in the virtual table. CControl's overrides keep the view's entries
// (draw 3, isDirty 19, setDirty 20, isOfType 40), and its own operations take entries 42 to 62 in
// order.
TEST(SlotOrder, Control) {
    EXPECT_SLOT(&CControl::draw, 3);
    EXPECT_SLOT(&CControl::isDirty, 19);
    EXPECT_SLOT(&CControl::setDirty, 20);
    EXPECT_SLOT(&CControl::isOfType, 40);
    EXPECT_SLOT(&CControl::pumpIdle, 42);
    EXPECT_SLOT(&CControl::setValue, 43);
    EXPECT_SLOT(&CControl::getValue, 44);
    EXPECT_SLOT(&CControl::setMin, 45);
    EXPECT_SLOT(&CControl::getMin, 46);
    EXPECT_SLOT(&CControl::setMax, 47);
    EXPECT_SLOT(&CControl::getMax, 48);
    EXPECT_SLOT(&CControl::setOldValue, 49);
    EXPECT_SLOT(&CControl::getOldValue, 50);
    EXPECT_SLOT(&CControl::setDefaultValue, 51);
    EXPECT_SLOT(&CControl::getDefaultValue, 52);
    EXPECT_SLOT(&CControl::setTag, 53);
    EXPECT_SLOT(&CControl::getTag, 54);
    EXPECT_SLOT(&CControl::beginEdit, 55);
    EXPECT_SLOT(&CControl::endEdit, 56);
    EXPECT_SLOT(&CControl::setBackOffset, 57);
    EXPECT_SLOT(&CControl::takeBackOffsetFromSize, 58);
    EXPECT_SLOT(&CControl::setWheelStep, 59);
    EXPECT_SLOT(&CControl::getWheelStep, 60);
    EXPECT_SLOT(&CControl::clampValue, 61);
    EXPECT_SLOT(&CControl::resetToDefault, 62);
}

// The listener has no destructor in its table: its two operations are entries 0 and 1.
TEST(SlotOrder, ControlListener) {
    // With no destructor before them, valueChanged and modifierClicked are the table's first two
    // entries.
    EXPECT_EQ(virtualTableEntry(&CControlListener::valueChanged), 0);
    EXPECT_EQ(virtualTableEntry(&CControlListener::modifierClicked), 1);
}

// onWheel has several overloads, so the cast picks the three-argument one. The knob's own
// operations continue at 63, straight after CControl's last entry, 62.
TEST(SlotOrder, Knob) {
    using Wheel3 = bool (CKnob::*)(CDrawContext*, const CPoint&, float);
    EXPECT_SLOT(&CKnob::draw, 3);
    EXPECT_SLOT(&CKnob::onMouseDown, 6);
    EXPECT_SLOT(&CKnob::onKeyDown, 9);
    EXPECT_SLOT(static_cast<Wheel3>(&CKnob::onWheel), 12);
    EXPECT_SLOT(&CKnob::isOfType, 40);
    EXPECT_SLOT(&CKnob::drawHandle, 63);
    EXPECT_SLOT(&CKnob::setStartAngle, 64);
    EXPECT_SLOT(&CKnob::getStartAngle, 65);
    EXPECT_SLOT(&CKnob::setRangeAngle, 66);
    EXPECT_SLOT(&CKnob::getRangeAngle, 67);
    EXPECT_SLOT(&CKnob::pointForValue, 68);
    EXPECT_SLOT(&CKnob::valueForPoint, 69);
    EXPECT_SLOT(&CKnob::setInset, 70);
    EXPECT_SLOT(&CKnob::setHandleShadowColor, 71);
    EXPECT_SLOT(&CKnob::setHandleColor, 72);
    EXPECT_SLOT(&CKnob::setHandleBitmap, 73);
    EXPECT_SLOT(&CKnob::setFineFactor, 74);
    EXPECT_SLOT(&CKnob::getFineFactor, 75);
}

// The slider also overrides onRemoved (30) and onAttached (31), and its own operations take
// entries 63 to 70, parallel to the knob's.
TEST(SlotOrder, Slider) {
    using Wheel3 = bool (CSlider::*)(CDrawContext*, const CPoint&, float);
    EXPECT_SLOT(&CSlider::draw, 3);
    EXPECT_SLOT(&CSlider::onMouseDown, 6);
    EXPECT_SLOT(&CSlider::onKeyDown, 9);
    EXPECT_SLOT(static_cast<Wheel3>(&CSlider::onWheel), 12);
    EXPECT_SLOT(&CSlider::onRemoved, 30);
    EXPECT_SLOT(&CSlider::onAttached, 31);
    EXPECT_SLOT(&CSlider::isOfType, 40);
    EXPECT_SLOT(&CSlider::setHandleTransparent, 63);
    EXPECT_SLOT(&CSlider::setJumpOnClick, 64);
    EXPECT_SLOT(&CSlider::getJumpOnClick, 65);
    EXPECT_SLOT(&CSlider::setHandleOffset, 66);
    EXPECT_SLOT(&CSlider::setHandleBitmap, 67);
    EXPECT_SLOT(&CSlider::getHandleBitmap, 68);
    EXPECT_SLOT(&CSlider::setFineFactor, 69);
    EXPECT_SLOT(&CSlider::getFineFactor, 70);
}
