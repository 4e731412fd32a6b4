/*
 * Draws the shared parts of every plot with cairo onto an RGB image. A Canvas paints the paper and
 * the plot area, then owns the surface until finish hands it over and drops the context.
 * PlotGeometry maps frequency logarithmically and level linearly into pixels, and responseScale
 * fits a level range around 0 dB to the curve's largest finite level. Most drawing functions set
 * their own colour, line width or font size; drawLevelTitle uses the colour its caller set. The
 * curve, dots and band numbers stop at topFrequency of the curve's sample rate.
 */
#include "tools/host/pictures/plot_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
// Curves are sampled at kCurvePoints + 1 frequencies, both ends included.
constexpr int kCurvePoints = 900;

// A level the picture can draw: silence (minus infinity) and beyond sit just outside the area.
double drawable(const PlotGeometry& scale, double db) {
    // A NaN level is placed below the scale, like silence; std::clamp would pass NaN through to
    // cairo unchanged.
    if (std::isnan(db)) return scale.lowestDb - 1;
    // On a ±12 dB scale, minus infinity becomes -13 and +40 becomes 13: one dB past the edge, so
    // the clipped line runs out of the area rather than along its border.
    return std::clamp(db, scale.lowestDb - 1, scale.highestDb + 1);
}

std::string frequencyLabel(double frequency) {
    char text[16];
    // %g drops trailing zeros: 2000 gives "2k", 20000 gives "20k" and 500 gives "500".
    if (frequency >= 1000) {
        std::snprintf(text, sizeof text, "%gk", frequency / 1000);
    } else {
        std::snprintf(text, sizeof text, "%g", frequency);
    }
    return text;
}

std::string levelLabel(double db) {
    char label[16];
    std::snprintf(label, sizeof label, "%+g", db);
    // %+g signs every value, so 6 gives "+6"; a level within 1e-9 of zero is written as a plain
    // "0" rather than "+0".
    return std::abs(db) < 1e-9 ? "0" : label;
}

// Scans the same frequencies that drawResponse draws and returns the largest absolute finite
// level, so a cut counts as much as a boost. Infinite or NaN levels are skipped, and a flat curve
// gives 0.
double largestMagnitude(const ResponseCurve& curve) {
    const double top = plot::topFrequency(curve.sampleRate());
    double largest = 0;
    for (int i = 0; i <= kCurvePoints; ++i) {
        const double db = curve.magnitudeDb(plot::frequencyAt(i, kCurvePoints, top));
        if (std::isfinite(db)) largest = std::max(largest, std::abs(db));
    }
    return largest;
}

// The smallest round step that covers `reach` in `steps` steps.
double roundStepFor(double reach, int steps) {
    // With a reach of 30 over 2 steps, 12 * 2 = 24 falls short and 16 * 2 = 32 covers it, so the
    // step is 16. Past the table, a reach of 500 over 4 steps gives 125 / 20 = 6.25, which rounds
    // up to 7, so the step is 140.
    for (double step : {4, 6, 8, 12, 16, 20, 24, 32, 40, 48, 64, 80})
        if (step * steps >= reach) return step;
    return std::ceil(reach / steps / 20) * 20;
}

bool insideFrequencies(double frequency, double top) {
    // Both ends count, so a band centred exactly on 20 Hz or on the top frequency is still marked.
    return frequency >= PlotGeometry::kLowestFrequency && frequency <= top;
}
} // namespace

// Each decade takes a third of the width. With the defaults, 200 Hz lands at 70 + 900 / 3 = 370.
double PlotGeometry::x(double frequency) const {
    return left + (right - left) * std::log(frequency / kLowestFrequency) /
                      std::log(kHighestFrequency / kLowestFrequency);
}

// On the default ±12 dB scale, 0 dB lands at 60 + 450 * 12 / 24 = 285.
double PlotGeometry::y(double db) const {
    return top + (bottom - top) * (highestDb - db) / (highestDb - lowestDb);
}

namespace plot {
void use(cairo_t* cr, Colour colour) {
    cairo_set_source_rgb(cr, colour.r, colour.g, colour.b);
}

void drawText(cairo_t* cr, const std::string& text, double x, double y, Align align) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Aligns by the advance, where the next glyph would start, and not by the ink extents.
    const double width = extents.x_advance;
    const double left = align == Align::Left    ? x
                        : align == Align::Right ? x - width
                                                : x - width / 2;
    cairo_move_to(cr, left, y);
    cairo_show_text(cr, text.c_str());
}

// At 44100 Hz, 0.499 * 44100 = 22005.9 is above 20 kHz, so the top is 20000. At 32000 Hz the top
// is 15968.
double topFrequency(double sampleRate) {
    // At half the sample rate the response folds back; stop a hair below it.
    return std::min(PlotGeometry::kHighestFrequency, 0.499 * sampleRate);
}

// Interpolates geometrically: with top 20000 and count 900, index 300 gives 20 * 1000^(1/3) = 200
// Hz.
double frequencyAt(int index, int count, double top) {
    return PlotGeometry::kLowestFrequency *
           std::pow(top / PlotGeometry::kLowestFrequency, double(index) / count);
}

// surface is declared before cr, so it is created first and the context is made from it. The plot
// area is filled over the paper before anything else is drawn.
Canvas::Canvas(const PlotGeometry& frame)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, frame.width, frame.height)),
      cr(cairo_create(surface.get())) {
    use(cr, kPaper);
    cairo_paint(cr);
    use(cr, kPlotArea);
    cairo_rectangle(cr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    cairo_fill(cr);
    // Only the face is set here; each text-drawing function sets its own size.
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
}

Canvas::~Canvas() {
    // cr is null once finish has destroyed it. The surface's unique_ptr frees it unless finish has
    // moved it out.
    if (cr) cairo_destroy(cr);
}

Surface Canvas::finish() {
    // Meant to be called once: afterwards the Canvas holds neither a context nor a surface, and
    // cairo() returns null.
    cairo_destroy(cr);
    cr = nullptr;
    cairo_surface_flush(surface.get());
    return std::move(surface);
}

void drawGrid(cairo_t* cr, const PlotGeometry& frame, double emphasisedDb) {
    cairo_set_line_width(cr, 1);
    cairo_set_font_size(cr, 12);
    // Walks 10, 20 … 90, 100 … up to 90000 and keeps only 20 Hz to 20 kHz. Labels go on the 1, 2
    // and 5 multiples only: 20, 50, 100, 200 … 10k, 20k.
    for (double decade = 10; decade <= 10000; decade *= 10) {
        for (int step = 1; step <= 9; ++step) {
            const double frequency = decade * step;
            if (!insideFrequencies(frequency, PlotGeometry::kHighestFrequency)) continue;
            // Rounding to a whole pixel and adding 0.5 centres the 1-pixel line on one pixel
            // column, so it is drawn sharp.
            const double x = std::round(frame.x(frequency)) + 0.5;
            use(cr, kGrid);
            cairo_move_to(cr, x, frame.top);
            cairo_line_to(cr, x, frame.bottom);
            cairo_stroke(cr);
            if (step == 1 || step == 2 || step == 5) {
                use(cr, kText);
                drawText(cr, frequencyLabel(frequency), x, frame.bottom + 18);
            }
        }
    }
    // The 1e-9 slack keeps the top line despite drift in db. The emphasised line is matched only
    // when it falls a whole number of steps above lowestDb, as 0 does on responseScale's scales
    // (-12, -6, 0, 6, 12).
    for (double db = frame.lowestDb; db <= frame.highestDb + 1e-9; db += frame.gridStepDb) {
        const double y = std::round(frame.y(db)) + 0.5;
        use(cr, std::abs(db - emphasisedDb) < 1e-9 ? kZeroLine : kGrid);
        cairo_move_to(cr, frame.left, y);
        cairo_line_to(cr, frame.right, y);
        cairo_stroke(cr);
        use(cr, kText);
        drawText(cr, levelLabel(db), frame.left - 8, y + 4, Align::Right);
    }
}

void drawRightScale(cairo_t* cr, const PlotGeometry& frame, const PlotGeometry& scale,
                    Colour colour) {
    use(cr, colour);
    cairo_set_font_size(cr, 12);
    // The label's y comes from scale and its x from frame. The +4.5 matches drawGrid, whose line
    // sits at the rounded level plus 0.5 and whose label baseline sits 4 below that.
    for (double db = scale.lowestDb; db <= scale.highestDb + 1e-9; db += scale.gridStepDb)
        drawText(cr, levelLabel(db), frame.right + 8, std::round(scale.y(db)) + 4.5, Align::Left);
}

void drawTitle(cairo_t* cr, const PlotGeometry& frame, const std::string& title) {
    use(cr, kText);
    cairo_set_font_size(cr, 16);
    // Centred on the whole picture's width, not the plot area's.
    drawText(cr, title, frame.width / 2.0, 26);
}

void drawFrequencyTitle(cairo_t* cr, const PlotGeometry& frame) {
    use(cr, kText);
    cairo_set_font_size(cr, 13);
    drawText(cr, "Frequency (Hz)", (frame.left + frame.right) / 2, frame.bottom + 42);
}

void drawLevelTitle(cairo_t* cr, const PlotGeometry& frame, const std::string& text, double x) {
    cairo_set_font_size(cr, 13);
    cairo_save(cr);
    cairo_translate(cr, x, (frame.top + frame.bottom) / 2);
    // A quarter turn anticlockwise about (x, middle) makes the text read upwards, centred there;
    // restore undoes the turn.
    cairo_rotate(cr, -M_PI / 2);
    drawText(cr, text, 0, 0);
    cairo_restore(cr);
}

// A number that would touch its left neighbour moves up a row.
void drawBandNumbers(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& frame) {
    constexpr double kRowHeight = 14, kLeastGap = 16;
    const double top = topFrequency(curve.sampleRate());
    std::vector<std::pair<double, size_t>> marks;
    for (size_t band = 0; band < curve.bands().size(); ++band) {
        const double centre = curve.bands()[band].frequency;
        if (curve.acts(band) && insideFrequencies(centre, top))
            marks.push_back({frame.x(centre), band});
    }
    // Sorting by x makes each number be checked against its left neighbours; equal positions sort
    // by band index.
    std::sort(marks.begin(), marks.end());
    use(cr, kBandMark);
    cairo_set_font_size(cr, 12);
    // Neither row has a number yet, so the first number always goes in row 0.
    double lastX[2] = {-1e9, -1e9};
    for (const auto& [x, band] : marks) {
        // Row 1 is used only when the number is too close to the last one in row 0 and has room in
        // row 1; otherwise it stays in row 0, even if it overlaps. For marks at x 100, 110 and
        // 120: 100 goes in row 0, 110 goes in row 1, and 120 (20 past 100) goes back to row 0.
        const int row = x - lastX[0] < kLeastGap && x - lastX[1] >= kLeastGap ? 1 : 0;
        lastX[row] = x;
        drawText(cr, std::to_string(band + 1), x, frame.top - 6 - row * kRowHeight);
    }
}

void clipToPlotArea(cairo_t* cr, const PlotGeometry& frame) {
    cairo_rectangle(cr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top);
    // Nothing saves or restores around the clip, so it lasts for every later drawing on this
    // context.
    cairo_clip(cr);
}

void drawResponse(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& scale) {
    const double top = topFrequency(curve.sampleRate());
    // Clears any current point so the first line_to starts the polyline instead of joining an
    // earlier path.
    cairo_new_path(cr);
    use(cr, kCurve);
    cairo_set_line_width(cr, 2.5);
    for (int i = 0; i <= kCurvePoints; ++i) {
        const double frequency = frequencyAt(i, kCurvePoints, top);
        cairo_line_to(cr, scale.x(frequency),
                      scale.y(drawable(scale, curve.magnitudeDb(frequency))));
    }
    cairo_stroke(cr);
}

void drawBandDots(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& scale) {
    const double top = topFrequency(curve.sampleRate());
    use(cr, kBandMark);
    for (size_t band = 0; band < curve.bands().size(); ++band) {
        const double centre = curve.bands()[band].frequency;
        if (!curve.acts(band) || !insideFrequencies(centre, top)) continue;
        cairo_new_path(cr);
        // The dot sits at the curve's total level at the centre, so it lies on the drawn line.
        cairo_arc(cr, scale.x(centre), scale.y(drawable(scale, curve.magnitudeDb(centre))), 4, 0,
                  2 * M_PI);
        cairo_fill(cr);
    }
}

PlotGeometry responseScale(const ResponseCurve& curve, PlotGeometry frame, int steps) {
    // The reach is at least 12 dB and one dB above the largest level. With no steps given, a
    // largest level of 30 gives a reach of 31, a step of 12 and ceil(31 / 12) = 3 steps, so ±36
    // dB. A flat curve gives ±12 in steps of 6.
    const double reach = std::max(12.0, largestMagnitude(curve) + 1);
    if (steps > 0) {
        frame.gridStepDb = roundStepFor(reach, steps);
    } else {
        frame.gridStepDb = reach <= 25 ? 6 : reach <= 49 ? 12 : 24;
        steps = int(std::ceil(reach / frame.gridStepDb));
    }
    frame.highestDb = steps * frame.gridStepDb;
    frame.lowestDb = -frame.highestDb;
    return frame;
}
} // namespace plot
