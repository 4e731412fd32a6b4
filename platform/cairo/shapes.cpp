// Lines and filled rectangles with the pixel rules the toolkit relies on.
#include <cstdlib>

#include "platform/cairo/cairo_device.h"

namespace platform {
namespace {

// Adds the pen's square at each pixel from `from` towards `to` (Bresenham), leaving out `to`.
void tracePixels(cairo_t* cr, Point from, Point to, int32_t width) {
    const int32_t dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
    const int32_t sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    const int32_t half = width / 2;
    int32_t error = dx + dy;
    Point p = from;
    while (p.x != to.x || p.y != to.y) {
        cairo_rectangle(cr, p.x - half, p.y - half, width, width);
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
