// Lines and filled rectangles with the pixel rules the toolkit relies on.
#include <algorithm>
#include <cstdlib>

#include "platform/cairo/cairo_device.h"

namespace platform {
namespace {

// Adds the pen's square at each pixel from `from` towards `to` (Bresenham), leaving out `to`.
// Pixels that follow on in one row or one column go in as one rectangle: the same pixels, far
// fewer rectangles for the long straight runs of frames and curves.
void tracePixels(cairo_t* cr, Point from, Point to, int32_t width) {
    const int32_t dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    const int32_t half = width / 2;
    int32_t error = dx + dy;
    Point p = from;
    Point runStart = from, runEnd = from;
    auto flush = [&] {
        const int32_t left = std::min(runStart.x, runEnd.x), top = std::min(runStart.y, runEnd.y);
        cairo_rectangle(cr, left - half, top - half, std::abs(runEnd.x - runStart.x) + width,
                        std::abs(runEnd.y - runStart.y) + width);
    };
    while (p.x != to.x || p.y != to.y) {
        const bool sameRow = p.y == runStart.y && runEnd.y == runStart.y;
        const bool sameColumn = p.x == runStart.x && runEnd.x == runStart.x;
        if (!sameRow && !sameColumn) {
            flush();
            runStart = p;
        }
        runEnd = p;
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
    if (from.x != to.x || from.y != to.y) flush();
}

} // namespace

void moveTo(Device* device, Point to) {
    if (device) device->current = to;
}

void lineTo(Device* device, Point to) {
    if (!device) return;
    const Point from = device->current;
    device->current = to;
    if (device->pen->drawsNothing) return;
    cairo_t* cr = cairo_detail::beginDrawing(device);
    if (!cr) return;
    tracePixels(cr, from, to, device->pen->width);
    cairo_detail::setSourceColour(cr, device->pen->colour);
    cairo_fill(cr);
    cairo_destroy(cr);
}

void fillRect(Device* device, const Rect& area, Brush* brush) {
    if (!brush || area.right <= area.left || area.bottom <= area.top) return;
    cairo_t* cr = cairo_detail::beginDrawing(device);
    if (!cr) return;
    cairo_rectangle(cr, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_detail::setSourceColour(cr, brush->colour);
    cairo_fill(cr);
    cairo_destroy(cr);
}

} // namespace platform
