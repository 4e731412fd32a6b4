// The editor background: a light brushed panel with the product name and maker at the top, band
// numbers and dB scales beside the slider tracks, and recesses under the value fields.
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/pictures/paint.h"
#include "tools/pictures/pictures.h"

namespace pictures {

// The handle's travel is 209 rows, and value runs from 0 at -36 dB to 1 at +24 dB. For 0 dB, value
// = 36 / 60 = 0.6, so the row is 140 + 1 + 209 * 0.4 + 25 = 249.6. Gains outside -36..+24 dB are
// not clamped and give rows beyond the travel.
double sliderCentreRow(double decibels) {
    const double value = (decibels + 36.0) / 60.0;
    // Handle top = slider top + 1 + 209 * (1 - value); its centre row is 25 below.
    return kSliderTop + 1 + 209 * (1 - value) + 25;
}

namespace {

// The header band ends here; the dark and light rule lines sit on rows 104 and 105, just below it.
constexpr int kHeaderHeight = 104;
const Rgb kInk = hex(0x1c2126);
const Rgb kSoftInk = hex(0x4a525a);
const Rgb kAccent = hex(0xd8672a);

// Fine horizontal streaks, as on brushed aluminium; a fixed seed keeps the picture the same.
void brush(cairo_t* cr, int top, int bottom) {
    // Each row takes one step of a 32-bit linear congruential generator, with the wrap-around
    // coming from unsigned overflow. The same seed therefore always yields the same streaks.
    uint32_t seed = 0x2545F491u;
    for (int y = top; y < bottom; ++y) {
        seed = seed * 1664525u + 1013904223u;
        // The top 8 bits (0..255) map to -0.5..0.5 and are then scaled to at most ±0.025.
        const double shade = ((seed >> 24) / 255.0 - 0.5) * 0.05;
        // A positive shade lays white over the row and a negative one lays black, each at an alpha
        // of |shade|. So every row is lightened or darkened by at most 2.5%.
        cairo_set_source_rgba(cr, shade > 0 ? 1 : 0, shade > 0 ? 1 : 0, shade > 0 ? 1 : 0,
                              std::fabs(shade));
        cairo_rectangle(cr, 0, y, kPanelWidth, 1);
        cairo_fill(cr);
    }
}

void base(cairo_t* cr) {
    // The vertical gradient spans the whole panel height. cairo_paint covers the entire surface,
    // so this must run before anything else is drawn.
    cairo_pattern_t* face = cairo_pattern_create_linear(0, 0, 0, kPanelHeight);
    cairo_pattern_add_color_stop_rgb(face, 0, 0.875, 0.886, 0.898);
    cairo_pattern_add_color_stop_rgb(face, 1, 0.792, 0.808, 0.824);
    cairo_set_source(cr, face);
    cairo_paint(cr);
    cairo_pattern_destroy(face);
    brush(cr, 0, kPanelHeight);
}

void header(cairo_t* cr) {
    cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, 0, kHeaderHeight);
    cairo_pattern_add_color_stop_rgb(band, 0, 0.78, 0.795, 0.81);
    cairo_pattern_add_color_stop_rgb(band, 1, 0.84, 0.852, 0.865);
    cairo_rectangle(cr, 0, 0, kPanelWidth, kHeaderHeight);
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    // A dark line on row 104 and a light line on row 105 give the header's lower edge an engraved
    // look.
    setColour(cr, hex(0x8a939c));
    cairo_rectangle(cr, 0, kHeaderHeight, kPanelWidth, 1);
    cairo_fill(cr);
    setColour(cr, hex(0xf4f6f8));
    cairo_rectangle(cr, 0, kHeaderHeight + 1, kPanelWidth, 1);
    cairo_fill(cr);

    text(cr, "Tarvic", 28, 58, 38, true, kInk, false);
    setColour(cr, kAccent);
    cairo_rectangle(cr, 30, 70, 44, 3);
    cairo_fill(cr);
    text(cr, "TEN-BAND PARAMETRIC EQUALISER", 84, 74, 10, false, kSoftInk, false);
    text(cr, "Halvorn Audio", 520, 50, 17, true, kInk, false);
    text(cr, "STEREO  \xc2\xb7  VST 2.4", 520, 68, 10, false, kSoftInk, false);
}

// The four corners are inset 12 px.
void screws(cairo_t* cr) {
    const double spots[][2] = {{12, 12},
                               {kPanelWidth - 12, 12},
                               {12, kPanelHeight - 12},
                               {kPanelWidth - 12, kPanelHeight - 12}};
    for (const auto& spot : spots) {
        // The inner circle of the gradient is offset 2 px up and left, which puts the highlight
        // toward the top-left. The head's 5.5 px radius stays inside the gradient's 6 px outer
        // radius.
        cairo_pattern_t* head =
            cairo_pattern_create_radial(spot[0] - 2, spot[1] - 2, 1, spot[0], spot[1], 6);
        cairo_pattern_add_color_stop_rgb(head, 0, 0.95, 0.95, 0.96);
        cairo_pattern_add_color_stop_rgb(head, 1, 0.55, 0.58, 0.61);
        cairo_arc(cr, spot[0], spot[1], 5.5, 0, 2 * M_PI);
        cairo_set_source(cr, head);
        cairo_fill(cr);
        cairo_pattern_destroy(head);
        setColour(cr, hex(0x3c4248), 0.8);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, spot[0] - 3.5, spot[1] + 1.5);
        cairo_line_to(cr, spot[0] + 3.5, spot[1] - 1.5);
        cairo_stroke(cr);
    }
}

void bandNumbers(cairo_t* cr) {
    for (int b = 0; b < kBands; ++b) {
        // Discs are centred on the track, moved 1.5 px left. For band 0 this gives 15 + 19 - 1.5 =
        // 32.5.
        const double centre = kSliderLeft + kBandPitch * b + kTrackWidth / 2.0 - 1.5;
        setColour(cr, hex(0x2a3036));
        cairo_arc(cr, centre, 124, 10, 0, 2 * M_PI);
        cairo_fill(cr);
        text(cr, std::to_string(b + 1).c_str(), centre, 128.5, 12, true, hex(0xf2f4f6), true);
    }
}

// Ticks every 6 dB (longer every 12 dB) to the right of every track, with the dB values beside
// them in the gap before the next band.
void scales(cairo_t* cr) {
    // The loop covers eleven rows, -36 to +24 dB in 6 dB steps. The major rows are -36, -24, -12,
    // 0, 12 and 24.
    for (int db = -36; db <= 24; db += 6) {
        // The row is rounded and then offset by 0.5 so a 1-px line lands on a single pixel row.
        // For 0 dB, 249.6 becomes 250.5.
        const double y = std::round(sliderCentreRow(db)) + 0.5;
        const bool major = db % 12 == 0;
        const Rgb colour = db == 0 ? kInk : kSoftInk;
        setColour(cr, colour);
        cairo_set_line_width(cr, 1);
        for (int b = 0; b < kBands; ++b) {
            // This is the handle's right edge, 53 + 67b. Ticks start 1 px past it. All ten bands'
            // ticks share one path and one stroke.
            const double right = kSliderLeft + kBandPitch * b + kHandleOffsetX + kHandleWidth;
            cairo_move_to(cr, right + 1, y);
            cairo_line_to(cr, right + (major ? 6 : 4), y);
        }
        cairo_stroke(cr);
        if (!major) continue;
        // Only positive values get an explicit "+", since std::to_string already writes the minus
        // sign.
        const std::string label = db > 0 ? "+" + std::to_string(db) : std::to_string(db);
        // The last band gets ticks but no labels, because labels sit in the gap before the next
        // band and there is none after it.
        for (int b = 0; b + 1 < kBands; ++b) {
            const double right = kSliderLeft + kBandPitch * b + kHandleOffsetX + kHandleWidth;
            text(cr, label.c_str(), right + 8, y + 3, 8.5, db == 0, colour, false);
        }
    }
    // "dB" is centred 8 px from the right edge, 16 px above the +24 dB row (166 - 16 = 150).
    text(cr, "dB", kPanelWidth - 8, sliderCentreRow(24) - 16, 9, true, kSoftInk, true);
}

// A grey ring 3 px out, covered by a dark fill 2 px out, leaves a 1-px grey rim. The light line on
// the row below the rim makes the recess look sunk.
void recess(cairo_t* cr, double left, double top) {
    roundedRect(cr, left - 3, top - 3, kFieldWidth + 6, kFieldHeight + 6, 4);
    setColour(cr, hex(0x6d757d));
    cairo_fill(cr);
    roundedRect(cr, left - 2, top - 2, kFieldWidth + 4, kFieldHeight + 4, 3);
    setColour(cr, hex(0x30363c));
    cairo_fill(cr);
    setColour(cr, hex(0xf0f2f4), 0.9);
    cairo_rectangle(cr, left - 2, top + kFieldHeight + 3, kFieldWidth + 4, 1);
    cairo_fill(cr);
}

void recesses(cairo_t* cr) {
    for (int b = 0; b < kBands; ++b) {
        // The gain field uses its own left edge, one pixel right of the frequency and Q fields.
        recess(cr, kGainFieldLeft + kBandPitch * b, kGainFieldTop);
        recess(cr, kFieldLeft + kBandPitch * b, kFrequencyFieldTop);
        recess(cr, kFieldLeft + kBandPitch * b, kQFieldTop);
    }
}

} // namespace

// The drawing order matters: base paints every pixel, and each later step draws over the earlier
// ones. The context is destroyed here, while the surface goes to the caller.
cairo_surface_t* drawPanel() {
    cairo_surface_t* surface = newSurface(kPanelWidth, kPanelHeight);
    cairo_t* cr = cairo_create(surface);
    base(cr);
    header(cr);
    screws(cr);
    bandNumbers(cr);
    scales(cr);
    recesses(cr);
    cairo_destroy(cr);
    return surface;
}

} // namespace pictures
