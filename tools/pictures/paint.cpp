/*
 * Small cairo helpers for the picture code: colours from 0xRRGGBB numbers, a rounded-rectangle
 * path, a line of text and an ARGB surface.
 */
#include "tools/pictures/paint.h"

#include <cmath>

namespace pictures {

// Takes red from bits 16 to 23, green from bits 8 to 15 and blue from bits 0 to 7, each scaled to
// 0..1. For example, 0xff8a3d gives 1.0, 138/255 ≈ 0.54 and 61/255 ≈ 0.24.
Rgb hex(unsigned value) {
    return Rgb{((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
               (value & 0xFF) / 255.0};
}

void setColour(cairo_t* cr, Rgb colour, double alpha) {
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A new sub-path keeps the shape from joining any current point. The four arcs then run
    // clockwise, starting at the top right corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void text(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Rgb colour,
          bool centred) {
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, s, &extents);
    // Centred text moves left by half its advance width. The start is rounded to a whole pixel,
    // while y stays the baseline as given.
    const double left = centred ? x - extents.x_advance / 2 : x;
    setColour(cr, colour);
    cairo_move_to(cr, std::round(left), y);
    cairo_show_text(cr, s);
}

cairo_surface_t* newSurface(int width, int height) {
    return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
}

} // namespace pictures
