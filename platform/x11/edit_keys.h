// What a key does in an edit box, as in a desktop text field: editing keys and characters
// change the text, Shift with a movement key extends the selection, Control chords select all
// and reach the clipboard, and no Control or Alt chord types its letter.
#pragma once

#include "platform/x11/xlib.h"

#include "platform/editing/edit_text.h"

namespace platform::x11_detail {

// What the box must do after the key beyond the change to its text.
enum class KeyOutcome { Edited, Enter, Copy, Cut, Paste };

// Applies the key `symbol` with the modifiers `state` to `text`. Copy and Cut leave the text as
// it is: the box offers the selection first, then erases it for Cut.
KeyOutcome applyEditKey(editing::EditText& text, KeySym symbol, unsigned int state);

} // namespace platform::x11_detail
