// The panel as the editor shows it, with every control at its place of the layout: sliders at
// 0 dB, knobs at their middle, value fields filled as the editor draws them.
#include <cmath>
#include <initializer_list>

#include "tools/pictures/paint.h"
#include "tools/pictures/pictures.h"

namespace pictures {
namespace {

// The surface pattern does not repeat, so cairo_paint covers only the picture's own extent at (x,
// y).
void place(cairo_t* cr, cairo_surface_t* picture, double x, double y) {
    cairo_set_source_surface(cr, picture, x, y);
    cairo_paint(cr);
}

void field(cairo_t* cr, double left, double top, const char* value) {
    // The 1-px border comes from filling the full rectangle dark and then filling the inset
    // rectangle lighter.
    cairo_rectangle(cr, left, top, kFieldWidth, kFieldHeight);
    setColour(cr, hex(0x2d2d2d));
    cairo_fill(cr);
    cairo_rectangle(cr, left + 1, top + 1, kFieldWidth - 2, kFieldHeight - 2);
    setColour(cr, hex(0x5a5a5a));
    cairo_fill(cr);
    // The value is centred horizontally, with its baseline 21 px below the field's top.
    text(cr, value, left + kFieldWidth / 2.0, top + 21, 11, false, hex(0xffffff), true);
}

void sectionRule(cairo_t* cr, double y, const char* caption) {
    setColour(cr, hex(0x2d2d2d));
    cairo_set_line_width(cr, 1);
    // A bracket is drawn with 0.5-px offsets for crisp 1-px lines, and its ends are bent down 10
    // px. The gap from 281 to 391 holds the caption, whose centre at 336 is that gap's midpoint.
    cairo_move_to(cr, 30.5, y + 10);
    cairo_line_to(cr, 30.5, y + 0.5);
    cairo_line_to(cr, 281, y + 0.5);
    cairo_move_to(cr, 391, y + 0.5);
    cairo_line_to(cr, 641.5, y + 0.5);
    cairo_line_to(cr, 641.5, y + 10);
    cairo_stroke(cr);
    text(cr, caption, 336, y + 4, 11, false, hex(0x000000), true);
}

} // namespace

cairo_surface_t* drawPreview(cairo_surface_t* panel, cairo_surface_t* track,
                             cairo_surface_t* handle, cairo_surface_t* face,
                             cairo_surface_t* knobHandle) {
    cairo_surface_t* surface = newSurface(kPanelWidth, kPanelHeight);
    cairo_t* cr = cairo_create(surface);
    place(cr, panel, 0, 0);
    for (int b = 0; b < kBands; ++b) {
        const int x = kBandPitch * b;
        place(cr, track, kSliderLeft + x, kSliderTop);
        // The handle's top is its centre row minus 25. At 0 dB that is round(249.6) - 25 = 225,
        // matching the 0 dB tick row of 250 drawn on the panel.
        const double handleTop = std::round(sliderCentreRow(0)) - 25;
        // The handle sits 3 px left of the track, as in the panel's tick placement.
        place(cr, handle, kSliderLeft + x + kHandleOffsetX, handleTop);
        field(cr, kGainFieldLeft + x, kGainFieldTop, "0 dB");
        for (int top : {kFrequencyKnobTop, kQKnobTop}) {
            place(cr, face, kKnobLeft + x, top);
            // The knob handle is centred on the point (28, 14) of the face. With integer halves
            // this gives an offset of (28 - 11, 14 - 12) = (17, 2).
            place(cr, knobHandle, kKnobLeft + x + 28 - kKnobHandleWidth / 2,
                  top + 14 - kKnobHandleHeight / 2);
        }
        field(cr, kFieldLeft + x, kFrequencyFieldTop, "10010 Hz");
        field(cr, kFieldLeft + x, kQFieldTop, "10.25");
    }
    // Each rule sits 7 px above its knob row, 466 and 586 respectively.
    sectionRule(cr, 459, "Centre Frequency");
    sectionRule(cr, 579, "Q (Bandwidth)");
    cairo_destroy(cr);
    return surface;
}

} // namespace pictures
