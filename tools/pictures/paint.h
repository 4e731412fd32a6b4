// Small drawing helpers shared by the pictures.
#pragma once

#include <cairo.h>

namespace pictures {

struct Rgb {
    double r, g, b;
};

Rgb hex(unsigned value);
void setColour(cairo_t* cr, Rgb colour, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Text with its horizontal centre (or left edge) at x and its baseline at y.
void text(cairo_t* cr, const char* s, double x, double y, double size, bool bold, Rgb colour,
          bool centred);
cairo_surface_t* newSurface(int width, int height);

} // namespace pictures
