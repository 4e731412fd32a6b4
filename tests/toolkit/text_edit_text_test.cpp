// Proves the text of a value field: setting and reading it (never more than 255 characters,
// whatever is offered or typed), what is drawn (the text, the display function's text, or a text
// rebuilt from the value, which replaces a typed one once the listener has set the value), that
// nothing is drawn under an open box, and that bytes above 0x7F go to the box and come back.
#include <cstring>

#include "tests/toolkit/test_pictures.h"
#include "tests/toolkit/text_edit_fixture.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

void tenths(float value, char* text) {
    std::snprintf(text, kDisplayTextSize, "%.1f dB", static_cast<double>(value));
}
void shouted(const char* text, char* display) {
    std::snprintf(display, kDisplayTextSize, "%s!", text);
}

bool samePixels(const Canvas& a, const Canvas& b, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

} // namespace

TEST(TextEditText, SetTextMarksTheFieldDirtyOnlyForAnotherText) {
    const std::string longText(400, 'k');
    struct Case {
        const char* before;
        const char* set;
        std::string after;
        bool dirty;
    } cases[] = {
        {"", nullptr, "", false},
        {"abc", nullptr, "", true},
        {"abc", "abc", "abc", false},
        {"abc", "abd", "abd", true},
        {"", longText.c_str(), std::string(255, 'k'), true},
    };
    for (const Case& c : cases) {
        auto* field = new CTextEdit(CRect(0, 0, 60, 20), nullptr, 30);
        field->setText(c.before);
        field->setDirty(false);
        field->setText(c.set);
        EXPECT_EQ(textOf(field), c.after) << c.before << " then " << (c.set ? c.set : "null");
        EXPECT_EQ(field->isDirty(), c.dirty) << c.before << " then " << (c.set ? c.set : "null");
        field->release();
    }
}

// getText fills exactly the 256 bytes it promises; nothing typed reaches beyond 255 characters.
TEST_F(TextEditTest, NoTextLongerThan255CharactersReachesTheField) {
    click(20, 20);
    platform::headless::typeInto(box(), std::string(300, '8'));
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
    char buffer[300];
    std::memset(buffer, '#', sizeof buffer);
    first->getText(buffer);
    EXPECT_EQ(std::string(buffer), std::string(255, '8'));
    EXPECT_EQ(std::string(buffer + 256, 44), std::string(44, '#'));
    first->getText(nullptr); // does nothing
}

TEST_F(TextEditTest, BytesAbove0x7FGoToTheBoxAndComeBack) {
    first->setText("25 \xB0"
                   "C");
    click(20, 20);
    EXPECT_EQ(boxText(), "25 \xB0"
                         "C");
    platform::headless::typeInto(box(), "\xB5s \xE9");
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
    EXPECT_EQ(textOf(first), "\xB5s \xE9");
    EXPECT_EQ(log[2], "changed 30 \xB5s \xE9");
}

TEST_F(TextEditTest, WhatIsDrawn) {
    struct Case {
        const char* what;
        std::function<void(CTextEdit&)> setUp;
        const char* drawnText;
        const char* textAfter;
    } cases[] = {
        {"the text", [](CTextEdit& f) { f.setText("Q 2"); }, "Q 2", "Q 2"},
        {"the display function's text",
         [](CTextEdit& f) {
             f.setText("Q 2");
             f.setTextToDisplay(shouted);
         },
         "Q 2!", "Q 2"},
        {"the value's text, which becomes the text",
         [](CTextEdit& f) {
             f.setText("typed");
             f.setValue(-6.0f);
             f.setValueToText(tenths);
         },
         "-6.0 dB", "-6.0 dB"},
    };
    for (const Case& c : cases) {
        Canvas drawn(80, 30), plain(80, 30);
        auto* field = new CTextEdit(CRect(10, 5, 70, 25), nullptr, 30);
        c.setUp(*field);
        field->draw(&drawn.context());
        EXPECT_FALSE(field->isDirty()) << c.what;
        EXPECT_EQ(textOf(field), c.textAfter) << c.what;
        field->release();

        auto* display = new CParamDisplay(CRect(10, 5, 70, 25));
        display->drawText(&plain.context(), c.drawnText);
        display->release();
        EXPECT_TRUE(samePixels(drawn, plain, 80, 30)) << c.what;
    }
}

// The listener sets the value from the typed text; the next redraw shows the value's text.
TEST_F(TextEditTest, ATypedTextGivesWayToTheValuesTextAtTheNextRedraw) {
    first->setValueToText(tenths);
    listener.onChanged = [](CControl* field) { field->setValue(std::stof(textOf(field))); };
    click(20, 20);
    platform::headless::typeInto(box(), "-12");
    platform::headless::signal(box(), platform::EditBoxEvent::Enter);
    EXPECT_EQ(textOf(first), "-12");
    Canvas canvas(200, 100);
    first->draw(&canvas.context());
    EXPECT_EQ(textOf(first), "-12.0 dB");
}

TEST_F(TextEditTest, NothingIsDrawnUnderAnOpenBox) {
    first->setText("x");
    click(20, 20);
    Canvas canvas(200, 100);
    first->setDirty(true);
    first->draw(&canvas.context());
    EXPECT_FALSE(first->isDirty());
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect());
}

TEST(TextEditText, AnswersToItsClassNames) {
    auto* field = new CTextEdit(CRect(0, 0, 60, 20), nullptr, 30);
    for (const char* name : {"CTextEdit", "CParamDisplay", "CControl", "CView"})
        EXPECT_TRUE(field->isOfType(name)) << name;
    EXPECT_FALSE(field->isOfType("CKnob"));
    EXPECT_FALSE(field->isOfType("ctextedit"));
    EXPECT_TRUE(field->getWantsFocus());
    field->release();
}
