// What keys do in an X11 edit box without a display: the Windows-1252 byte a key types, Shift
// with movement keys, and Control and Alt chords, which select all, reach the clipboard or do
// nothing, but never type their letter.
#define XK_PUBLISHING
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/x11/edit_keys.h"
#include "platform/x11/typed_character.h"

namespace {

using platform::editing::EditText;
using platform::x11_detail::applyEditKey;
using platform::x11_detail::KeyOutcome;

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

TEST(EditKeys, ChordsNeverTypeAndReachTheClipboard) {
    const unsigned int kNumLock = Mod2Mask; // held on most keyboards, changes nothing here
    struct Case {
        KeySym symbol;
        unsigned int state;
        KeyOutcome outcome;
        const char* text; // from "12.5" with ".5" selected
        const char* selected;
    } cases[] = {
        {XK_v, ControlMask, KeyOutcome::Paste, "12.5", ".5"},
        {XK_V, ControlMask | ShiftMask, KeyOutcome::Paste, "12.5", ".5"},
        {XK_c, ControlMask | kNumLock, KeyOutcome::Copy, "12.5", ".5"},
        {XK_x, ControlMask, KeyOutcome::Cut, "12.5", ".5"},
        {XK_a, ControlMask | LockMask, KeyOutcome::Edited, "12.5", "12.5"},
        {XK_Insert, ControlMask, KeyOutcome::Copy, "12.5", ".5"},
        {XK_Insert, ShiftMask, KeyOutcome::Paste, "12.5", ".5"},
        {XK_Delete, ShiftMask, KeyOutcome::Cut, "12.5", ".5"},
        {XK_q, ControlMask, KeyOutcome::Edited, "12.5", ".5"},
        {XK_5, Mod1Mask, KeyOutcome::Edited, "12.5", ".5"},
        {XK_v, Mod1Mask, KeyOutcome::Edited, "12.5", ".5"},
        {XK_v, 0, KeyOutcome::Edited, "12v", ""},
        {XK_7, kNumLock, KeyOutcome::Edited, "127", ""},
        {XK_Left, ShiftMask, KeyOutcome::Edited, "12.5", "2.5"},
        {XK_Home, ShiftMask, KeyOutcome::Edited, "12.5", "12.5"},
        {XK_Left, ControlMask, KeyOutcome::Edited, "12.5", ""},
        {XK_BackSpace, ControlMask, KeyOutcome::Edited, "12", ""},
        {XK_Return, ControlMask, KeyOutcome::Enter, "12.5", ".5"},
        {XK_KP_Enter, 0, KeyOutcome::Enter, "12.5", ".5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.symbol) + " state " + std::to_string(c.state));
        EditText text;
        text.reset("12.5");
        text.moveEnd();
        text.moveLeft(true);
        text.moveLeft(true);
        EXPECT_EQ(applyEditKey(text, c.symbol, c.state), c.outcome);
        EXPECT_EQ(text.content(), c.text);
        EXPECT_EQ(text.selectedText(), c.selected);
    }
}

} // namespace
