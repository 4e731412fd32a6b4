// The editor rectangle as handed to the host: four signed 16-bit integers.
#pragma once

#include <cstdint>

struct EditorRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
