// The character a key types, as the Windows-1252 byte the edit box keeps.
#pragma once

#include "platform/x11/xlib.h"

#include <cstdint>

namespace platform::x11_detail {

// The byte of the printable character `symbol` stands for; -1 for keys that type no character
// or one the code page does not have.
int32_t windows1252FromKeysym(KeySym symbol);

} // namespace platform::x11_detail
