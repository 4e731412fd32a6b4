// Plain values that cross the platform boundary.
#pragma once

#include <cstdint>

namespace platform {

// A colour without alpha: red | green << 8 | blue << 16.
using Colour = uint32_t;

struct Point {
    int32_t x;
    int32_t y;
};

// Right and bottom lie outside the area.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

enum class TextAlign { Left, Centre, Right };

} // namespace platform
