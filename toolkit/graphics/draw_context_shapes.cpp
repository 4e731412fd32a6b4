// Lines, rectangles and text of a draw context. Every coordinate gets the context's offset.
#include "platform/platform.h"
#include "toolkit/graphics/draw_context.h"

namespace toolkit {
namespace {

platform::Point moved(const CPoint& p, const CPoint& offset) {
    return platform::Point{p.h + offset.h, p.v + offset.v};
}

} // namespace

void CDrawContext::moveTo(const CPoint& point) {
    platform::moveTo(systemContext, moved(point, offset));
}

// The platform leaves out the end pixel of every line.
void CDrawContext::lineTo(const CPoint& point) {
    platform::lineTo(systemContext, moved(point, offset));
}

void CDrawContext::drawLines(const CPoint* points, int32_t count) {
    if (!points) return;
    for (int32_t i = 0; i < count; ++i) {
        moveTo(points[2 * i]);
        lineTo(points[2 * i + 1]);
    }
}

// Covers columns left .. right - 1 and rows top .. bottom - 1.
void CDrawContext::drawRect(const CRect& r) {
    moveTo(CPoint(r.left, r.top));
    lineTo(CPoint(r.right - 1, r.top));
    lineTo(CPoint(r.right - 1, r.bottom - 1));
    lineTo(CPoint(r.left, r.bottom - 1));
    lineTo(CPoint(r.left, r.top));
}

// Leaves out the first row and column, which an outline of the same rectangle covers.
void CDrawContext::fillRect(const CRect& r) {
    const platform::Rect inside{r.left + 1 + offset.h, r.top + 1 + offset.v, r.right + offset.h,
                                r.bottom + offset.v};
    platform::Pen* previous = platform::selectPen(systemContext, platform::nullPen());
    platform::fillRect(systemContext, inside, brush);
    platform::selectPen(systemContext, previous);
}

void CDrawContext::drawString(const char* text, const CRect& rect, bool opaque, int32_t align) {
    if (!text) return;
    platform::Rect area{rect.left + offset.h, rect.top + offset.v, rect.right + offset.h,
                        rect.bottom + offset.v};
    platform::setBackgroundOpaque(systemContext, opaque);
    platform::TextAlign platformAlign = platform::TextAlign::Left;
    if (align == kAlignCenter) {
        platformAlign = platform::TextAlign::Centre;
    } else if (align == kAlignRight) {
        platformAlign = platform::TextAlign::Right;
    } else {
        area.left += 1; // left-aligned text starts one pixel in
    }
    platform::drawText(systemContext, text, area, platformAlign);
    platform::setBackgroundOpaque(systemContext, false);
}

} // namespace toolkit
