// Proves that the parameter display and the text edit keep the documented order of their
// virtual operations after those of the control base.
#include <gtest/gtest.h>

#include "tests/support/slot_order.h"
#include "toolkit/controls/text_edit.h"

using namespace toolkit;

// The param display's overrides stay at the control base's slots, and its own virtual operations
// take one slot each from 62 to 74 in the order listed, so inserting or reordering one moves the
// later slots and fails these checks.
TEST(SlotOrder, ParamDisplayAppendsAfterTheControl) {
    EXPECT_SLOT(&CParamDisplay::draw, 3); // overrides keep their slot
    EXPECT_SLOT(&CParamDisplay::isOfType, 40);
    EXPECT_SLOT(&CParamDisplay::resetToDefault, 62);
    EXPECT_SLOT(&CParamDisplay::setFont, 63);
    EXPECT_SLOT(&CParamDisplay::setFontColor, 64);
    EXPECT_SLOT(&CParamDisplay::setBackColor, 65);
    EXPECT_SLOT(&CParamDisplay::setFrameColor, 66);
    EXPECT_SLOT(&CParamDisplay::setShadowColor, 67);
    EXPECT_SLOT(&CParamDisplay::setTextAlign, 68);
    EXPECT_SLOT(&CParamDisplay::setValueToTextWithData, 69);
    EXPECT_SLOT(&CParamDisplay::setValueToText, 70);
    EXPECT_SLOT(&CParamDisplay::setSpareField, 71);
    EXPECT_SLOT(&CParamDisplay::setStyle, 72);
    EXPECT_SLOT(&CParamDisplay::setFontFace, 73);
    EXPECT_SLOT(&CParamDisplay::setTextTransparent, 74);
}

// The text edit's overrides keep their inherited slots, including setTextTransparent at 74, the
// param display's last, and its own operations follow straight after from 75.
TEST(SlotOrder, TextEditAppendsAfterTheParamDisplay) {
    EXPECT_SLOT(&CTextEdit::draw, 3);
    EXPECT_SLOT(&CTextEdit::onMouseDown, 6);
    EXPECT_SLOT(&CTextEdit::loseFocus, 17);
    EXPECT_SLOT(&CTextEdit::takeFocus, 18);
    EXPECT_SLOT(&CTextEdit::isOfType, 40);
    EXPECT_SLOT(&CTextEdit::setTextTransparent, 74);
    EXPECT_SLOT(&CTextEdit::setText, 75);
    EXPECT_SLOT(&CTextEdit::getText, 76);
    EXPECT_SLOT(&CTextEdit::setTextToDisplayWithData, 77);
    EXPECT_SLOT(&CTextEdit::setTextToDisplay, 78);
}
