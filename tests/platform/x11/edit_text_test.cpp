// Editing keys on an edit box's text, and the characters keys type into it, without a display.
#define XK_PUBLISHING
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/edit_text.h"
#include "platform/x11/typed_character.h"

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

// Keys type the Windows-1252 byte of their character: Latin-1 keysyms, the keypad with Num Lock,
// Unicode keysyms and the older keysyms of the code page's typographic characters.
TEST(TypedCharacter, KeysymsBecomeWindows1252Bytes) {
    using platform::x11_detail::windows1252FromKeysym;
    const std::pair<KeySym, int32_t> cases[] = {
        {XK_a, 'a'},
        {XK_5, '5'},
        {XK_space, ' '},
        {XK_degree, 0xB0},
        {XK_eacute, 0xE9},
        {XK_mu, 0xB5},
        {XK_ydiaeresis, 0xFF},
        {XK_KP_5, '5'},
        {XK_KP_Decimal, '.'},
        {XK_KP_Subtract, '-'},
        {XK_EuroSign, 0x80},
        {XK_emdash, 0x97},
        {0x01000000 + 0x20AC, 0x80}, // the euro as a Unicode keysym
        {0x01000000 + 0x00E9, 0xE9}, // e acute as a Unicode keysym
        {0x01000000 + 0x0416, -1},   // Cyrillic: not in the code page
        {XK_Return, -1},
        {XK_Tab, -1},
        {XK_Escape, -1},
        {XK_F1, -1},
        {XK_Shift_L, -1},
        {XK_KP_Enter, -1},
        {NoSymbol, -1},
    };
    for (const auto& [symbol, byte] : cases) {
        EXPECT_EQ(windows1252FromKeysym(symbol), byte) << std::hex << symbol;
    }
}

TEST(EditText, PlacingTheCaretBeyondTheEndStopsAtTheEnd) {
    EditText text;
    text.reset("abc");
    text.placeCaret(99);
    EXPECT_EQ(text.caret(), 3u);
    EXPECT_FALSE(text.allSelected());
}

} // namespace
