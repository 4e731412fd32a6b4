/*
 * Draws a response curve with cairo into a fixed-size RGB image and writes it as PNG. The
 * constructor fixes the vertical scale once, sampling the curve at the same log-spaced frequencies
 * later used to draw it. render paints the background, grid, labels and band numbers first. It
 * then clips to the plot area and draws the band markers and the curve. Everything is placed
 * through PlotGeometry's x and y. The curve is held by reference and must outlive the plot.
 */
#include "tools/host/response_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tools/host/host_error.h"

namespace {
// This is a segment count, so the loops sample 901 points, from i = 0 to 900.
constexpr int kCurvePoints = 900;

struct Colour {
    double r, g, b;
};
constexpr Colour kPaper{1.0, 1.0, 1.0};
constexpr Colour kPlotArea{0.96, 0.97, 0.98};
constexpr Colour kGrid{0.80, 0.82, 0.85};
constexpr Colour kZeroLine{0.45, 0.47, 0.50};
constexpr Colour kText{0.10, 0.10, 0.12};
constexpr Colour kCurve{0.05, 0.25, 0.65};
constexpr Colour kBandMark{0.85, 0.40, 0.05};

// A level the picture can draw: silence (minus infinity) and beyond sit just outside the area.
double drawable(const PlotGeometry& frame, double db) {
    // NaN has no place on the scale and sinks just below the bottom edge.
    if (std::isnan(db)) return frame.lowestDb - 1;
    // On a ±12 frame, minus infinity lands at -13 and +30 dB at +13. Both fall just outside the
    // area, where the clip hides them.
    return std::clamp(db, frame.lowestDb - 1, frame.highestDb + 1);
}

void use(cairo_t* cr, Colour colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

std::string frequencyLabel(double frequency) {
    char text[16];
    if (frequency >= 1000) {
        // 2000 Hz is labelled "2k", while 500 stays "500".
        std::snprintf(text, sizeof text, "%gk", frequency / 1000);
    } else {
        std::snprintf(text, sizeof text, "%g", frequency);
    }
    return text;
}

// Text centred on x, its baseline at y (or right-aligned to x).
void drawText(cairo_t* cr, const std::string& text, double x, double y, bool rightAligned = false) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Uses the advance width, so text sits where the next glyph would start and not by its ink.
    const double left = rightAligned ? x - extents.x_advance : x - extents.x_advance / 2;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, text.c_str());
}

// A scale wide enough for the curve, in whole grid steps, never narrower than ±12 dB.
PlotGeometry geometryFor(const ResponseCurve& curve, double topFrequency) {
    // Starting at 0 means a flat or all-silent curve falls back to the ±12 minimum.
    double largest = 0;
    for (int i = 0; i <= kCurvePoints; ++i) {
        const double frequency =
            PlotGeometry::kLowestFrequency *
            std::pow(topFrequency / PlotGeometry::kLowestFrequency, double(i) / kCurvePoints);
        const double db = curve.magnitudeDb(frequency);
        if (std::isfinite(db)) largest = std::max(largest, std::abs(db));
    }
    PlotGeometry geometry;
    // The step is 6 dB up to 24, 12 dB up to 48, and 24 dB above.
    geometry.gridStepDb = largest <= 24 ? 6 : largest <= 48 ? 12 : 24;
    // The +1 keeps a peak off the edge. A peak of 24 dB gives ceil(25 / 6) × 6 = 30, so the scale
    // is ±30. A peak of 30 gives step 12 and ±36. A peak of 5 gives 6, which the 12 dB floor
    // raises to ±12.
    const double span =
        std::max(12.0, std::ceil((largest + 1) / geometry.gridStepDb) * geometry.gridStepDb);
    geometry.lowestDb = -span;
    geometry.highestDb = span;
    return geometry;
}

void drawGrid(cairo_t* cr, const PlotGeometry& frame) {
    cairo_set_line_width(cr, 1);
    cairo_set_font_size(cr, 12);
    // Steps 1 to 9 of each decade from 10 to 10000 cover 10 Hz to 90 kHz, and the check below
    // keeps only 20 Hz to 20 kHz.
    for (double decade = 10; decade <= 10000; decade *= 10) {
        for (int step = 1; step <= 9; ++step) {
            const double frequency = decade * step;
            if (frequency < PlotGeometry::kLowestFrequency ||
                frequency > PlotGeometry::kHighestFrequency)
                continue;
            // Rounding and then adding half a pixel centres the one-pixel line on a pixel, so it
            // stays sharp and is not smeared over two.
            const double x = std::round(frame.x(frequency)) + 0.5;
            use(cr, kGrid);
            cairo_move_to(cr, x, PlotGeometry::kTop);
            cairo_line_to(cr, x, PlotGeometry::kBottom);
            cairo_stroke(cr);
            // Labels go at 20, 50, 100, 200, 500, 1k, 2k, 5k, 10k and 20k.
            if (step == 1 || step == 2 || step == 5) {
                use(cr, kText);
                drawText(cr, frequencyLabel(frequency), x, PlotGeometry::kBottom + 18);
            }
        }
    }
    // The span is a whole number of steps, so stepping from the bottom hits 0 and the top exactly.
    // The small tolerance still lets the top line through if the sum drifts.
    for (double db = frame.lowestDb; db <= frame.highestDb + 1e-9; db += frame.gridStepDb) {
        const double y = std::round(frame.y(db)) + 0.5;
        use(cr, db == 0 ? kZeroLine : kGrid);
        cairo_move_to(cr, PlotGeometry::kLeft, y);
        cairo_line_to(cr, PlotGeometry::kRight, y);
        cairo_stroke(cr);
        char label[16];
        std::snprintf(label, sizeof label, "%+g", db);
        use(cr, kText);
        // %+g gives "+6" or "-12", and zero is written plainly as "0".
        drawText(cr, db == 0 ? "0" : label, PlotGeometry::kLeft - 8, y + 4, true);
    }
}

void drawAxisTitles(cairo_t* cr, const std::string& title) {
    use(cr, kText);
    cairo_set_font_size(cr, 13);
    drawText(cr, "Frequency (Hz)", (PlotGeometry::kLeft + PlotGeometry::kRight) / 2,
             PlotGeometry::kBottom + 42);
    // Save and restore keep the rotation from reaching the title drawn after it.
    cairo_save(cr);
    cairo_move_to(cr, 0, 0);
    cairo_translate(cr, 20, (PlotGeometry::kTop + PlotGeometry::kBottom) / 2);
    cairo_rotate(cr, -M_PI / 2);
    drawText(cr, "Level (dB)", 0, 0);
    cairo_restore(cr);
    cairo_set_font_size(cr, 16);
    drawText(cr, title, PlotGeometry::kWidth / 2.0, 26);
}
// Each band's number above the plot area, over its centre; a number that would touch its
// left neighbour moves up a row.
void drawBandNumbers(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& frame,
                     double topFrequency) {
    constexpr double kRowHeight = 14, kLeastGap = 16;
    std::vector<std::pair<double, size_t>> marks;
    for (size_t band = 0; band < curve.bands().size(); ++band) {
        const double centre = curve.bands()[band].frequency;
        if (curve.acts(band) && centre >= PlotGeometry::kLowestFrequency && centre <= topFrequency)
            marks.push_back({frame.x(centre), band});
    }
    // Pairs sort by x first, so marks are visited left to right.
    std::sort(marks.begin(), marks.end());
    use(cr, kBandMark);
    cairo_set_font_size(cr, 12);
    double lastX[2] = {-1e9, -1e9};
    for (const auto& [x, band] : marks) {
        // A number moves up only when it is too close to the last one in the lower row and there
        // is room in the upper row. Marks at x 100, 110 and 120 go to rows 0, 1 and 0, since 120 -
        // 100 = 20 is at least 16.
        const int row = x - lastX[0] < kLeastGap && x - lastX[1] >= kLeastGap ? 1 : 0;
        lastX[row] = x;
        // Bands are numbered from 1 for the reader.
        drawText(cr, std::to_string(band + 1), x, PlotGeometry::kTop - 6 - row * kRowHeight);
    }
}
} // namespace

double PlotGeometry::x(double frequency) const {
    // 20 Hz maps to kLeft and 20 kHz to kRight. Their geometric mean, about 632 Hz, lands halfway,
    // at 520.
    return kLeft + (kRight - kLeft) * std::log(frequency / kLowestFrequency) /
                       std::log(kHighestFrequency / kLowestFrequency);
}

double PlotGeometry::y(double db) const {
    // highestDb sits at kTop. On a ±12 frame, 0 dB lands halfway, at 285.
    return kTop + (kBottom - kTop) * (highestDb - db) / (highestDb - lowestDb);
}

ResponsePlot::ResponsePlot(const ResponseCurve& curve, std::string title)
    : curve(curve), title(std::move(title)), frame(geometryFor(curve, topFrequency())) {}

double ResponsePlot::topFrequency() const {
    // At half the sample rate the response folds back; stop a hair below it.
    return std::min(PlotGeometry::kHighestFrequency, 0.499 * curve.sampleRate());
}

Surface ResponsePlot::render() const {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, PlotGeometry::kWidth,
                                               PlotGeometry::kHeight));
    cairo_t* cr = cairo_create(surface.get());
    use(cr, kPaper);
    cairo_paint(cr);
    use(cr, kPlotArea);
    cairo_rectangle(cr, PlotGeometry::kLeft, PlotGeometry::kTop,
                    PlotGeometry::kRight - PlotGeometry::kLeft,
                    PlotGeometry::kBottom - PlotGeometry::kTop);
    cairo_fill(cr);
    // The font face is chosen before any text is drawn, so the grid labels use it too.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    drawGrid(cr, frame);
    drawAxisTitles(cr, title);

    // Everything of the data stays inside the plot area.
    const double top = topFrequency();
    // Band numbers sit above the plot area, so they are drawn before the clip below would cut them
    // off.
    drawBandNumbers(cr, curve, frame, top);
    cairo_rectangle(cr, PlotGeometry::kLeft, PlotGeometry::kTop,
                    PlotGeometry::kRight - PlotGeometry::kLeft,
                    PlotGeometry::kBottom - PlotGeometry::kTop);
    cairo_clip(cr);
    for (size_t band = 0; band < curve.bands().size(); ++band) {
        const double centre = curve.bands()[band].frequency;
        // The negated conjunction also skips a NaN centre, which fails both comparisons.
        if (!curve.acts(band) || !(centre >= PlotGeometry::kLowestFrequency && centre <= top))
            continue;
        const double x = frame.x(centre);
        use(cr, kBandMark);
        const double dashes[] = {4, 3};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x, PlotGeometry::kTop);
        cairo_line_to(cr, x, PlotGeometry::kBottom);
        cairo_stroke(cr);
        // The dash is cleared so that the dot and the curve are drawn solid.
        cairo_set_dash(cr, nullptr, 0, 0);
        // Each band gets a dot where the curve passes its centre, at the same clamped level as the
        // curve.
        cairo_arc(cr, x, frame.y(drawable(frame, curve.magnitudeDb(centre))), 4, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // With the path empty, the first cairo_line_to acts as a move_to, so the curve starts at its
    // first point and not at the last marker.
    cairo_new_path(cr);
    use(cr, kCurve);
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i <= kCurvePoints; ++i) {
        const double frequency =
            PlotGeometry::kLowestFrequency *
            std::pow(top / PlotGeometry::kLowestFrequency, double(i) / kCurvePoints);
        cairo_line_to(cr, frame.x(frequency),
                      frame.y(drawable(frame, curve.magnitudeDb(frequency))));
    }
    cairo_stroke(cr);
    // The context is released before flushing, and the surface is returned for the caller to own.
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

void ResponsePlot::writePng(const OutputFile& output) const {
    const Surface surface = render();
    ::writePng(output, surface.get());
}
