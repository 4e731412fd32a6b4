/*
 * Decides what a key does by trying its cases in a fixed order: Return and keypad Enter first,
 * then the clipboard chords, then the editing and movement keys with Shift extending the
 * selection, then any leftover Control or Alt chord, which is swallowed, and last the key's
 * Windows-1252 byte, which is typed. The order is what gives overlapping keys their meaning:
 * Shift+Delete is claimed as Cut before the editing keys would erase with it.
 */
#include "platform/x11/edit_keys.h"

#include <X11/keysym.h>

#include <optional>

#include "platform/x11/typed_character.h"

namespace platform::x11_detail {
namespace {

using editing::EditText;

// Control+A, C, X and V whatever the Shift and Caps Lock state, and the older Control+Insert,
// Shift+Insert and Shift+Delete.
std::optional<KeyOutcome> clipboardChord(EditText& text, KeySym symbol, unsigned int state) {
    // Shift only matters for Insert and Delete; for the letters both cases are listed, because
    // Shift or Caps Lock turns the keysym upper-case.
    const bool control = state & ControlMask;
    const bool shift = state & ShiftMask;
    switch (symbol) {
    case XK_a:
    case XK_A:
        if (!control) return std::nullopt;
        text.selectAll();
        return KeyOutcome::Edited;
    case XK_c:
    case XK_C:
        return control ? std::optional(KeyOutcome::Copy) : std::nullopt;
    case XK_x:
    case XK_X:
        return control ? std::optional(KeyOutcome::Cut) : std::nullopt;
    case XK_v:
    case XK_V:
        return control ? std::optional(KeyOutcome::Paste) : std::nullopt;
    // Control wins over Shift here: Control+Shift+Insert copies, and only Shift without Control
    // pastes.
    case XK_Insert:
    case XK_KP_Insert:
        if (control) return KeyOutcome::Copy;
        return shift ? std::optional(KeyOutcome::Paste) : std::nullopt;
    case XK_Delete:
    case XK_KP_Delete:
        // With Control held as well, no chord matches, so Control+Shift+Delete reaches editingKey
        // and erases forwards instead of cutting.
        return shift && !control ? std::optional(KeyOutcome::Cut) : std::nullopt;
    default:
        return std::nullopt;
    }
}

// Editing and movement keys; false for any other key.
bool editingKey(EditText& text, KeySym symbol, bool extend) {
    switch (symbol) {
    case XK_BackSpace:
        text.eraseBackwards();
        return true;
    case XK_Delete:
    case XK_KP_Delete:
        text.eraseForwards();
        return true;
    case XK_Left:
    case XK_KP_Left:
        text.moveLeft(extend);
        return true;
    case XK_Right:
    case XK_KP_Right:
        text.moveRight(extend);
        return true;
    case XK_Home:
    case XK_KP_Home:
        text.moveHome(extend);
        return true;
    case XK_End:
    case XK_KP_End:
        text.moveEnd(extend);
        return true;
    default:
        return false;
    }
}

} // namespace

KeyOutcome applyEditKey(EditText& text, KeySym symbol, unsigned int state) {
    // Tested first, so Enter never edits the text, whatever the modifiers.
    if (symbol == XK_Return || symbol == XK_KP_Enter) return KeyOutcome::Enter;
    if (std::optional<KeyOutcome> chord = clipboardChord(text, symbol, state)) return *chord;
    // The Shift bit becomes `extend`: Shift+Left extends the selection, Left alone moves the
    // caret.
    if (editingKey(text, symbol, state & ShiftMask)) return KeyOutcome::Edited;
    // A chord with Control or Alt is a shortcut, never a character.
    if (state & (ControlMask | Mod1Mask)) return KeyOutcome::Edited;
    // A keysym with no Windows-1252 byte gives a negative value; the key is then dropped but still
    // reported as Edited.
    if (const int32_t byte = windows1252FromKeysym(symbol); byte >= 0)
        text.type(static_cast<char>(byte));
    return KeyOutcome::Edited;
}

} // namespace platform::x11_detail
