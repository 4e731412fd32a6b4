// Editing keys on an edit box's text, without a display.
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/edit_text.h"

namespace {

using platform::x11_detail::EditText;

// Keys: a printable character types itself; '<' Left, '>' Right, '^' Home, '$' End,
// 'B' BackSpace, 'D' Delete.
void press(EditText& text, const std::string& keys) {
    for (char key : keys) {
        switch (key) {
        case '<':
            text.moveLeft();
            break;
        case '>':
            text.moveRight();
            break;
        case '^':
            text.moveHome();
            break;
        case '$':
            text.moveEnd();
            break;
        case 'B':
            text.eraseBackwards();
            break;
        case 'D':
            text.eraseForwards();
            break;
        default:
            text.type(key);
            break;
        }
    }
}

struct Case {
    const char* start;
    const char* keys;
    const char* text;
    size_t caret;
};

TEST(EditText, KeysOnTheWholeSelectionAndOnTheCaret) {
    const Case cases[] = {
        // Typing or erasing replaces the whole selection.
        {"12.5", "7", "7", 1},
        {"12.5", "B", "", 0},
        {"12.5", "D", "", 0},
        // Left and Home go to the start of the selection, Right and End to its end.
        {"12.5", "<7", "712.5", 1},
        {"12.5", "^7", "712.5", 1},
        {"12.5", ">7", "12.57", 5},
        {"12.5", "$B", "12.", 3},
        {"12.5", "^DD", ".5", 0},
        {"12.5", "$<<B", "1.5", 1},
        // Nothing before the start or after the end to erase or pass.
        {"12.5", "^B<", "12.5", 0},
        {"12.5", "$D>>", "12.5", 4},
        // An empty text has no selection to lose.
        {"", "<B12", "12", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.keys);
        EditText text;
        text.reset(c.start);
        EXPECT_TRUE(text.allSelected() || !*c.start);
        press(text, c.keys);
        EXPECT_EQ(text.content(), c.text);
        EXPECT_EQ(text.caret(), c.caret);
        EXPECT_FALSE(text.allSelected());
    }
}

TEST(EditText, OnlyPrintableCharactersAreTakenUpTo255) {
    EditText text;
    text.reset("");
    for (char control : {'\t', '\n', '\x1b', '\x7f'})
        text.type(control);
    EXPECT_EQ(text.content(), "");
    text.reset(std::string(300, 'x'));
    EXPECT_EQ(text.content().size(), EditText::kMaxLength);
    text.moveEnd();
    text.type('y');
    EXPECT_EQ(text.content(), std::string(255, 'x'));
    text.eraseBackwards();
    text.type('y');
    EXPECT_EQ(text.content(), std::string(254, 'x') + "y");
}

TEST(EditText, PlacingTheCaretBeyondTheEndStopsAtTheEnd) {
    EditText text;
    text.reset("abc");
    text.placeCaret(99);
    EXPECT_EQ(text.caret(), 3u);
    EXPECT_FALSE(text.allSelected());
}

} // namespace
