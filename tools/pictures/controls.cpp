// The control pictures: a slider track (a groove, transparent around it), the fader cap, the
// knob face with its scale ring and the knob's indicator dot.
#include <cmath>
#include <initializer_list>

#include "tools/pictures/paint.h"
#include "tools/pictures/pictures.h"

namespace pictures {
namespace {

// The groove runs under the centre of the handle, which the editor draws 3 pixels left of the
// track: centre column 17.5 of the track.
constexpr double kGrooveCentre = kHandleOffsetX + kHandleWidth / 2.0;
// The handle's centre row travels 26 .. 235 of the track.
constexpr double kGrooveTop = 20, kGrooveBottom = 241;

} // namespace

cairo_surface_t* drawSliderTrack() {
    cairo_surface_t* surface = newSurface(kTrackWidth, kTrackHeight);
    cairo_t* cr = cairo_create(surface);
    const double width = 7;
    roundedRect(cr, kGrooveCentre - width / 2 - 1, kGrooveTop - 1, width + 2,
                kGrooveBottom - kGrooveTop + 2, 4.5);
    setColour(cr, hex(0xf6f7f8), 0.9);
    cairo_fill(cr);
    roundedRect(cr, kGrooveCentre - width / 2, kGrooveTop, width, kGrooveBottom - kGrooveTop, 3.5);
    cairo_pattern_t* slot =
        cairo_pattern_create_linear(kGrooveCentre - width / 2, 0, kGrooveCentre + width / 2, 0);
    cairo_pattern_add_color_stop_rgb(slot, 0, 0.08, 0.09, 0.10);
    cairo_pattern_add_color_stop_rgb(slot, 1, 0.25, 0.27, 0.29);
    cairo_set_source(cr, slot);
    cairo_fill(cr);
    cairo_pattern_destroy(slot);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* drawSliderHandle() {
    cairo_surface_t* surface = newSurface(kHandleWidth, kHandleHeight);
    cairo_t* cr = cairo_create(surface);
    // Drop shadow, then the cap with a light top edge and grip ridges.
    roundedRect(cr, 5, 5, 33, 44, 4);
    setColour(cr, hex(0x000000), 0.35);
    cairo_fill(cr);
    roundedRect(cr, 4, 2, 33, 46, 4);
    cairo_pattern_t* cap = cairo_pattern_create_linear(0, 2, 0, 48);
    cairo_pattern_add_color_stop_rgb(cap, 0, 0.36, 0.39, 0.42);
    cairo_pattern_add_color_stop_rgb(cap, 0.5, 0.17, 0.19, 0.21);
    cairo_pattern_add_color_stop_rgb(cap, 1, 0.10, 0.11, 0.12);
    cairo_set_source(cr, cap);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(cap);
    setColour(cr, hex(0x000000), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    setColour(cr, hex(0xffffff), 0.12);
    for (double y : {9.5, 14.5, 36.5, 41.5}) {
        cairo_move_to(cr, 9, y);
        cairo_line_to(cr, 32, y);
    }
    cairo_stroke(cr);
    // The indicator line on the handle's centre row.
    setColour(cr, hex(0xf4f4f4));
    cairo_rectangle(cr, 6, 24.5, 29, 2);
    cairo_fill(cr);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* drawKnobFace() {
    cairo_surface_t* surface = newSurface(kKnobSize, kKnobSize);
    cairo_t* cr = cairo_create(surface);
    const double c = kKnobSize / 2.0;
    // Scale ring: eleven ticks from the minimum (lower left) clockwise to the maximum.
    setColour(cr, hex(0x2a3036));
    cairo_set_line_width(cr, 1.4);
    for (int i = 0; i <= 10; ++i) {
        const double angle = 5 * M_PI / 4 - i * (3 * M_PI / 2) / 10;
        const double inner = (i % 5 == 0) ? 23 : 24.2;
        cairo_move_to(cr, c + cos(angle) * inner, c - sin(angle) * inner);
        cairo_line_to(cr, c + cos(angle) * 26.8, c - sin(angle) * 26.8);
    }
    cairo_stroke(cr);
    // Body: shadow, outer skirt and a brushed top.
    cairo_arc(cr, c + 1, c + 1.5, 21, 0, 2 * M_PI);
    setColour(cr, hex(0x000000), 0.3);
    cairo_fill(cr);
    cairo_arc(cr, c, c, 21, 0, 2 * M_PI);
    cairo_pattern_t* skirt = cairo_pattern_create_linear(0, c - 21, 0, c + 21);
    cairo_pattern_add_color_stop_rgb(skirt, 0, 0.34, 0.37, 0.40);
    cairo_pattern_add_color_stop_rgb(skirt, 1, 0.08, 0.09, 0.10);
    cairo_set_source(cr, skirt);
    cairo_fill(cr);
    cairo_pattern_destroy(skirt);
    cairo_arc(cr, c, c, 17.5, 0, 2 * M_PI);
    cairo_pattern_t* top = cairo_pattern_create_radial(c - 6, c - 7, 2, c, c, 18);
    cairo_pattern_add_color_stop_rgb(top, 0, 0.33, 0.36, 0.39);
    cairo_pattern_add_color_stop_rgb(top, 1, 0.15, 0.17, 0.19);
    cairo_set_source(cr, top);
    cairo_fill(cr);
    cairo_pattern_destroy(top);
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* drawKnobHandle() {
    cairo_surface_t* surface = newSurface(kKnobHandleWidth, kKnobHandleHeight);
    cairo_t* cr = cairo_create(surface);
    const double x = kKnobHandleWidth / 2.0, y = kKnobHandleHeight / 2.0;
    cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 2, x, y, 8);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.85, 0.40, 0.16, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.85, 0.40, 0.16, 0.0);
    cairo_arc(cr, x, y, 8, 0, 2 * M_PI);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
    setColour(cr, hex(0xff8a3d));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x7a2e08));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_destroy(cr);
    return surface;
}

} // namespace pictures
