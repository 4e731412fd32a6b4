// Points, rectangles and colours, exchanged by value across the toolkit.
#pragma once

#include <algorithm>
#include <cstdint>

namespace toolkit {

struct CPoint {
    int32_t h = 0;
    int32_t v = 0;

    CPoint() = default;
    CPoint(int32_t h, int32_t v) : h(h), v(v) {}
    bool operator==(const CPoint& other) const { return h == other.h && v == other.v; }
    bool operator!=(const CPoint& other) const { return !(*this == other); }
    CPoint& offset(int32_t dh, int32_t dv) {
        h += dh;
        v += dv;
        return *this;
    }
};

struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    CRect() = default;
    CRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    CPoint topLeft() const { return CPoint(left, top); }

    CRect& offset(int32_t dh, int32_t dv) {
        left += dh;
        right += dh;
        top += dv;
        bottom += dv;
        return *this;
    }

    // Clips to `r`. A rectangle that does not meet `r` ends with zero width or height,
    // never a negative one.
    CRect& bound(const CRect& r) {
        left = std::max(left, r.left);
        top = std::max(top, r.top);
        right = std::min(right, r.right);
        bottom = std::min(bottom, r.bottom);
        if (bottom < top) bottom = top;
        if (right < left) right = left;
        return *this;
    }

    // Hit tests count the right and bottom edges as inside; drawing leaves them out.
    bool pointInside(const CPoint& p) const {
        return left <= p.h && p.h <= right && top <= p.v && p.v <= bottom;
    }

    // Rectangles that only touch along an edge overlap.
    bool rectOverlap(const CRect& r) const {
        return !(r.right < left || right < r.left || r.bottom < top || bottom < r.top);
    }

    bool operator==(const CRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const CRect& o) const { return !(*this == o); }
};

struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    // Alpha counts: two colours differing only in alpha are different.
    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }

    // The platform's 24-bit colour; alpha is dropped.
    uint32_t platformColour() const {
        return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
    }
};

inline constexpr CColor colorTransparent{255, 255, 255, 0};
inline constexpr CColor colorBlack{0, 0, 0, 255};
inline constexpr CColor colorWhite{255, 255, 255, 255};
inline constexpr CColor colorGrey{127, 127, 127, 255};
inline constexpr CColor colorRed{255, 0, 0, 255};

} // namespace toolkit
