// A key event from the host, as the dispatcher hands it through the editor to the frame.
#pragma once

#include <cstdint>

struct KeyRecord {
    int32_t character;  // the character code
    uint8_t virtualKey; // one of the host interface's virtual-key codes, 0 for none
    uint8_t modifiers;  // bit set of the modifier keys held
};
