// Editing one line of text as a desktop text field does, without a display: keys on the whole
// selection and on the caret, a selection extended with Shift, text inserted over a selection
// (as a paste does) and the 255-character limit.
#include <gtest/gtest.h>

#include <string>

#include "platform/editing/edit_text.h"

namespace {

using platform::editing::EditText;

// Keys: a printable character types itself; '<' Left, '>' Right, '^' Home, '$' End, with Shift
// when written '{', '}', '(' and ')'; 'A' selects all, 'B' BackSpace, 'D' Delete.
void press(EditText& text, const std::string& keys) {
    for (char key : keys) {
        switch (key) {
        case '<':
        case '{':
            text.moveLeft(key == '{');
            break;
        case '>':
        case '}':
            text.moveRight(key == '}');
            break;
        case '^':
        case '(':
            text.moveHome(key == '(');
            break;
        case '$':
        case ')':
            text.moveEnd(key == ')');
            break;
        case 'A':
            text.selectAll();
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

TEST(EditText, ShiftExtendsASelectionThatTypingAndErasingReplace) {
    struct SelectionCase {
        const char* start;
        const char* keys;
        const char* text;
        const char* selected;
        size_t caret;
    };
    const SelectionCase cases[] = {
        {"12.5", "${{", "12.5", ".5", 2},
        {"12.5", "${{7", "127", "", 3},
        {"12.5", "^}}B", ".5", "", 0},
        {"12.5", "^}}}{", "12.5", "12", 2}, // back over the last one
        {"12.5", "$<<)", "12.5", ".5", 4},  // to the end from the caret
        {"12.5", "$<<(D", ".5", "", 0},     // to the start, then erased
        {"12.5", "^}}<", "12.5", "", 0},    // Left ends the selection at its start
        {"12.5", "^}}>", "12.5", "", 2},    // Right at its end
        {"12.5", "<A", "12.5", "12.5", 4},  // all again
        {"", "{}()", "", "", 0},            // nothing to select
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.keys);
        EditText text;
        text.reset(c.start);
        press(text, c.keys);
        EXPECT_EQ(text.content(), c.text);
        EXPECT_EQ(text.selectedText(), c.selected);
        EXPECT_EQ(text.caret(), c.caret);
    }
}

TEST(EditText, InsertedTextReplacesTheSelectionWithoutControlsAndCutToFit) {
    EditText text;
    text.reset("12.5");
    text.insert("-4\n,5\t");
    EXPECT_EQ(text.content(), "-4,5");
    EXPECT_EQ(text.caret(), 4u);
    text.moveHome();
    text.insert(std::string(300, '9'));
    EXPECT_EQ(text.content(), std::string(251, '9') + "-4,5");
    EXPECT_EQ(text.caret(), 251u);
    text.insert("7");
    EXPECT_EQ(text.content().size(), EditText::kMaxLength) << "full: nothing more goes in";
    text.selectAll();
    text.insert("\x01\x7f");
    EXPECT_EQ(text.content().size(), EditText::kMaxLength) << "only controls: the selection stays";
    EXPECT_TRUE(text.allSelected());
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

TEST(EditText, BytesAboveAsciiAreCharactersLikeAnyOther) {
    EditText text;
    text.reset("25\xB0");
    EXPECT_EQ(text.caret(), 3u);
    text.moveEnd();
    text.eraseBackwards();
    text.type('\xB5');
    text.type('\x80');
    EXPECT_EQ(text.content(), "25\xB5\x80");
}

TEST(EditText, PlacingTheCaretBeyondTheEndStopsAtTheEnd) {
    EditText text;
    text.reset("abc");
    text.placeCaret(99);
    EXPECT_EQ(text.caret(), 3u);
    EXPECT_FALSE(text.allSelected());
}

} // namespace
