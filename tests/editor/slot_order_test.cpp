// Proves that the editor classes keep the documented order of their virtual operations.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "tests/support/slot_order.h"

// The expected numbers run from 1 to 14 with no gaps: AEffEditor's operations first, then
// AEffGUIEditor's from 11. Adding a virtual operation to either class would change the expected
// number of every later one here.
TEST(SlotOrder, EditorShell) {
    EXPECT_SLOT(&AEffEditor::getEffect, 1);
    EXPECT_SLOT(&AEffEditor::getRect, 2);
    EXPECT_SLOT(&AEffEditor::open, 3);
    EXPECT_SLOT(&AEffEditor::close, 4);
    EXPECT_SLOT(&AEffEditor::isOpen, 5);
    EXPECT_SLOT(&AEffEditor::idle, 6);
    EXPECT_SLOT(&AEffEditor::onKeyDown, 7);
    EXPECT_SLOT(&AEffEditor::onKeyUp, 8);
    EXPECT_SLOT(&AEffEditor::onWheel, 9);
    EXPECT_SLOT(&AEffEditor::setKnobMouseMode, 10);
    EXPECT_SLOT(&AEffGUIEditor::setParameter, 11);
    EXPECT_SLOT(&AEffGUIEditor::beginParameterEdit, 12);
    EXPECT_SLOT(&AEffGUIEditor::endParameterEdit, 13);
    EXPECT_SLOT(&AEffGUIEditor::pumpIdle, 14);
    // Editor's open and close are expected at AEffEditor's numbers 3 and 4, so they must take over
    // the inherited entries rather than add new ones.
    EXPECT_SLOT(&Editor::open, 3);
    EXPECT_SLOT(&Editor::close, 4);
}
