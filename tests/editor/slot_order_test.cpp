// Proves that the editor classes keep the documented order of their virtual operations. With
// this compiler's ABI a pointer to a virtual member holds 1 + its byte offset in the table, and
// the destructor takes two entries: documented slot n (n >= 1) is table entry n + 1.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "editor/editor.h"

namespace {

template <typename Member> int32_t tableEntry(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(uintptr_t), "a pointer to member of this ABI");
    uintptr_t raw = 0;
    std::memcpy(&raw, &member, sizeof raw);
    return static_cast<int32_t>((raw - 1) / sizeof(void*));
}

#define EXPECT_SLOT(member, slot) EXPECT_EQ(tableEntry(member), (slot) + 1) << #member

} // namespace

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
    EXPECT_SLOT(&Editor::open, 3);
    EXPECT_SLOT(&Editor::close, 4);
}
