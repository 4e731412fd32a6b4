// Points and rectangles of the platform layer compared whole, for the tests' expectations.
#pragma once

#include "platform/platform.h"

namespace platform {

inline bool operator==(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace platform
