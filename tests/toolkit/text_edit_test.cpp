// Proves editing a value field on the headless platform: a click lays the edit box over the
// field with its font, colours and alignment and the text selected; Enter or the loss of the
// keyboard focus ends the edit with the host's end of the edit first, then the listener (only for
// a changed text), idle work and the notice to the parent; a click on another field ends the
// first edit before the second begins; Escape, a second click and modified clicks do not; the
// double-click style counts ticks across the wrap of the tick count.
#include "tests/toolkit/text_edit_fixture.h"

#include "toolkit/views/view_container.h"

using namespace toolkit;
using namespace toolkit_tests;

TEST_F(TextEditTest, AClickLaysTheBoxOverTheFieldWithItsTextSelected) {
    first->setText("12 dB");
    first->setFontColor(colorWhite);
    first->setBackColor(CColor{90, 90, 90, 255});
    click(20, 20);
    ASSERT_NE(box(), nullptr);
    const platform::Rect area = platform::headless::editBoxArea(box());
    EXPECT_EQ(CRect(area.left, area.top, area.right, area.bottom), CRect(10, 10, 70, 30));
    EXPECT_TRUE(platform::headless::editBoxAllSelected(box()));
    EXPECT_EQ(boxText(), "12 dB");
    const platform::EditBoxStyle& style = platform::headless::editBoxStyle(box());
    EXPECT_EQ(style.textColour, 0xFFFFFFu);
    EXPECT_EQ(style.backColour, 0x5A5A5Au);
    EXPECT_EQ(log, Log{"begin 30"});
    EXPECT_EQ(frame->getFocusView(), first);
    EXPECT_TRUE(first->isEditing());

    platform::headless::typeInto(box(), "-7");
    EXPECT_EQ(boxText(), "-7") << "typing replaces the selected text";
}

// The box's font is the field's face, never taller than the box less two pixels.
TEST_F(TextEditTest, TheBoxTakesTheFieldsFontAndAlignment) {
    struct Case {
        int32_t font;
        int32_t height;
        int32_t align;
        std::string face;
        int32_t pixelHeight;
        platform::TextAlign boxAlign;
    } cases[] = {
        {kFontSmall, 20, kAlignCenter, "Arial", 11, platform::TextAlign::Centre},
        {kFontNormal, 10, kAlignLeft, "Arial", 8, platform::TextAlign::Left},
        {kFontHuge, 30, kAlignRight, "Arial", 18, platform::TextAlign::Right},
        {kFontSymbol, 20, 7, "Symbol", 13, platform::TextAlign::Centre},
        {99, 20, kAlignCenter, "Arial", 12, platform::TextAlign::Centre}, // no such font
        {kFontSmall, 2, kAlignCenter, "Arial", 1, platform::TextAlign::Centre},
    };
    for (const Case& c : cases) {
        CTextEdit* field = addField(CRect(10, 40, 90, 40 + c.height), 40);
        field->setFont(static_cast<FontId>(c.font));
        field->setTextAlign(static_cast<TextAlign>(c.align));
        click(15, 40);
        ASSERT_NE(box(), nullptr) << c.font;
        const platform::EditBoxStyle& style = platform::headless::editBoxStyle(box());
        EXPECT_EQ(style.fontFace, c.face) << c.font;
        EXPECT_EQ(style.fontPixelHeight, c.pixelHeight) << c.font << " in " << c.height;
        EXPECT_EQ(style.align, c.boxAlign) << c.align;
        frame->removeView(field, true);
        EXPECT_EQ(box(), nullptr) << "removing the field ends its edit";
    }
}

TEST_F(TextEditTest, TheBoxLiesAtTheFieldsPlaceInsideNestedContainers) {
    auto* panel = new CViewContainer(CRect(20, 40, 180, 90));
    auto* nested = new CTextEdit(CRect(5, 5, 65, 25), &listener, 50);
    frame->addView(panel);
    panel->addView(nested);
    click(30, 50);
    ASSERT_NE(box(), nullptr);
    const platform::Rect area = platform::headless::editBoxArea(box());
    EXPECT_EQ(CRect(area.left, area.top, area.right, area.bottom), CRect(25, 45, 85, 65));
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
}

TEST_F(TextEditTest, EnterOrFocusLossEndsTheEditAndReportsOnlyAChangedText) {
    struct Case {
        const char* typed; // null: nothing typed
        platform::EditBoxEvent end;
        Log expected;
    } cases[] = {
        {"-12",
         platform::EditBoxEvent::Enter,
         {"begin 30", "end 30", "changed 30 -12", "pump", "announced 30"}},
        {"-12",
         platform::EditBoxEvent::FocusLost,
         {"begin 30", "end 30", "changed 30 -12", "pump", "announced 30"}},
        {nullptr, platform::EditBoxEvent::Enter, {"begin 30", "end 30", "announced 30"}},
        {"12 dB", platform::EditBoxEvent::FocusLost, {"begin 30", "end 30", "announced 30"}},
    };
    for (const Case& c : cases) {
        first->setText("12 dB");
        log.clear();
        click(20, 20);
        ASSERT_NE(box(), nullptr);
        if (c.typed) platform::headless::typeInto(box(), c.typed);
        first->setDirty(false);
        platform::headless::signal(box(), c.end);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(box(), nullptr);
        EXPECT_FALSE(first->isEditing());
        EXPECT_EQ(frame->getFocusView(), nullptr);
        EXPECT_TRUE(first->isDirty()) << "the field shows itself again";
        EXPECT_EQ(textOf(first), c.typed ? c.typed : "12 dB");
    }
}

// Without a context of its own the listener gets one from the frame, at the parent's origin.
TEST_F(TextEditTest, TheListenerGetsAContextFromTheFrame) {
    click(20, 20);
    platform::headless::typeInto(box(), "1");
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
    EXPECT_NE(listener.lastContext, nullptr);
    EXPECT_EQ(listener.lastOffset, CPoint(0, 0));
}

TEST_F(TextEditTest, ClickingASecondFieldEndsTheFirstEditBeforeTheSecondBegins) {
    click(20, 20);
    platform::headless::typeInto(box(), "5");
    click(110, 20);
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "changed 30 5", "pump", "announced 30", "begin 31"}));
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(platform::headless::editBoxArea(box()).left, 100) << "only the second box is open";
    EXPECT_FALSE(first->isEditing());
    EXPECT_TRUE(second->isEditing());
    EXPECT_EQ(frame->getFocusView(), second);
}

TEST_F(TextEditTest, AClickOnNoFieldEndsTheEdit) {
    click(20, 20);
    click(190, 90);
    EXPECT_EQ(log, (Log{"begin 30", "end 30", "announced 30"}));
    EXPECT_EQ(box(), nullptr);
}

// Keys reach the box, not the field; one the host hands the frame (Escape here) is not the
// field's either, and leaves the edit open.
TEST_F(TextEditTest, EscapeAndASecondClickOnTheFieldLeaveTheEditAlone) {
    click(20, 20);
    platform::EditBox* open = box();
    KeyRecord escape{27, 0, 0};
    EXPECT_EQ(frame->onKeyDown(escape), -1);
    CPoint where(20, 20);
    first->onMouseDown(nullptr, where, kButtonLeft);
    EXPECT_EQ(box(), open);
    EXPECT_EQ(log, Log{"begin 30"});
}

TEST_F(TextEditTest, OnlyALeftClickThatTheListenerLeavesAloneOpensTheBox) {
    constexpr platform::InputState right{false, false, true, false, false, false};
    constexpr platform::InputState shiftLeft{true, false, false, true, false, false};
    struct Case {
        const char* what;
        platform::InputState state;
        int32_t modifierAnswer;
        bool mouseEnabled;
        Log expected;
        bool opens;
    } cases[] = {
        {"right button", right, 0, true, {}, false},
        {"modifier taken by the listener", shiftLeft, 1, true, {"modifier 9"}, false},
        {"modifier left to the field", shiftLeft, 0, true, {"modifier 9", "begin 30"}, true},
        {"mouse not enabled", kLeftButton, 0, false, {}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        listener.modifierAnswer = c.modifierAnswer;
        first->setMouseEnabled(c.mouseEnabled);
        CPoint where(20, 20);
        platform::headless::setInput(c.state);
        first->onMouseDown(nullptr, where, -1); // reads the buttons itself
        platform::headless::setInput(platform::InputState{});
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_EQ(box() != nullptr, c.opens) << c.what;
        frame->setFocusView(nullptr);
    }
}

// The host hears of an edit only when a click opened one; Tab moving the focus through the
// fields is not an edit.
TEST_F(TextEditTest, FocusWithoutAnEditTellsTheHostNothing) {
    KeyRecord tab{0, 2, 0};
    frame->onKeyDown(tab);
    EXPECT_EQ(frame->getFocusView(), first);
    frame->onKeyDown(tab);
    EXPECT_EQ(frame->getFocusView(), second);
    frame->setFocusView(nullptr);
    EXPECT_TRUE(log.empty());
}

// Two presses open the edit when the second comes within the double-click delay: the
// platform's time, at least 250 ms. Ticks wrap, and the signed tick can be negative.
TEST_F(TextEditTest, DoubleClickStyleOpensOnASecondClickInTime) {
    struct Case {
        uint32_t platformTime;
        uint32_t startTick;
        uint32_t gap;
        bool opens;
    } cases[] = {
        {500, 5000, 100, true},        {100, 5000, 100, true},
        {100, 5000, 300, false},       {300, 5000, 299, true},
        {300, 5000, 300, false},       {500, 0xFFFFFFFFu - 40, 100, true},
        {500, 0x90000000u, 100, true}, {500, 0x7FFFFFC0u, 100, true},
    };
    for (const Case& c : cases) {
        platform::headless::reset();
        platform::headless::setDoubleClickTime(c.platformTime);
        platform::headless::advanceClock(c.startTick);
        CTextEdit* field = addField(CRect(10, 40, 90, 60), 40);
        field->setStyle(1 | kStyleDoubleClickEdit);
        click(20, 50);
        EXPECT_EQ(box(), nullptr) << "one click";
        platform::headless::advanceClock(c.gap);
        click(20, 50);
        EXPECT_EQ(box() != nullptr, c.opens)
            << c.platformTime << " ms, " << c.gap << " ms apart from " << c.startTick;
        frame->removeView(field, true);
    }
}

TEST_F(TextEditTest, TheClickAfterADoubleClickCountsAsAFirstClick) {
    first->setStyle(1 | kStyleDoubleClickEdit);
    click(20, 20);
    platform::headless::advanceClock(50);
    click(20, 20);
    ASSERT_NE(box(), nullptr);
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
    platform::headless::advanceClock(50);
    click(20, 20);
    EXPECT_EQ(box(), nullptr);
    platform::headless::advanceClock(50);
    click(20, 20);
    EXPECT_NE(box(), nullptr);
}
