/*
 * Draws the input's and the output's average spectra, with the response curve over them, into one
 * picture, and writes it as a PNG. The constructor fixes both scales from one frame: the left one
 * from the loudest drawn bin of either spectrum, the right one from the curve. render draws the
 * grid, scales, titles, band numbers and legend first, then clips to the plot area and draws the
 * input's filled outline, the output's line, and the curve with its dots on top. The spectra and
 * curve are held by reference and must outlive the plot.
 */
#include "tools/host/analysis/welch_plot.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr plot::Colour kInputLine{0.50, 0.52, 0.56};
constexpr plot::Colour kOutputLine{0.10, 0.55, 0.30};
constexpr double kInputFillAlpha = 0.22;
constexpr int kGridSteps = 6; // of 20 dB on the left
// With six grid steps, three on each side of the middle line give the response its 0 dB line
// there; render passes that middle level to drawGrid.
constexpr int kResponseStepsEachSide = kGridSteps / 2;

// Both scales start from this frame, so the two scales line up.
PlotGeometry spectrumFrame() {
    PlotGeometry frame;
    frame.height = 620;
    frame.right = 920; // room for the response's scale
    return frame;
}

// The bins from 20 Hz to the top frequency, and the one just below 20 Hz, so that the curve
// reaches the left edge; never the bin at 0 Hz, which the logarithmic axis cannot place.
std::pair<int, int> drawnBins(const AverageSpectrum& spectrum, double top) {
    // Starts at bin 1 and moves on while the next bin is still at or below kLowestFrequency. At
    // 48000 Hz the bins are about 5.86 Hz apart, so with 20 Hz the loop stops at bin 3 (17.6 Hz),
    // one bin below the axis. last never falls below first, so the range is never empty.
    int first = 1;
    while (first + 1 < AverageSpectrum::kBins &&
           spectrum.binFrequency(first + 1) <= PlotGeometry::kLowestFrequency)
        ++first;
    int last = first;
    while (last + 1 < AverageSpectrum::kBins && spectrum.binFrequency(last + 1) <= top)
        ++last;
    return {first, last};
}

double loudest(const AverageSpectrum& spectrum, double top) {
    const auto [first, last] = drawnBins(spectrum, top);
    // Starting from the floor, a silent spectrum reports kFloorDb.
    double level = AverageSpectrum::kFloorDb;
    for (int k = first; k <= last; ++k)
        level = std::max(level, spectrum.levelDb(k));
    return level;
}

PlotGeometry levelScaleFor(const AverageSpectrum& input, const AverageSpectrum& output,
                           double top) {
    PlotGeometry scale = spectrumFrame();
    const double peak = std::max(loudest(input, top), loudest(output, top));
    // A peak of -3.2 dB gives ceil(-0.32) * 10 = 0, so the scale runs from 0 down to -120. A peak
    // of 12.5 gives 20. Silence at -200 would give -200, which the clamp raises to -60.
    scale.highestDb = std::clamp(std::ceil(peak / 10) * 10, -60.0, 60.0);
    scale.lowestDb = scale.highestDb - SpectrumPlot::kLevelSpanDb;
    scale.gridStepDb = SpectrumPlot::kLevelSpanDb / kGridSteps;
    return scale;
}

// The spectrum's outline as a path: one point per column of pixels, at its loudest bin.
void traceSpectrum(cairo_t* cr, const AverageSpectrum& spectrum, const PlotGeometry& scale,
                   double top) {
    const auto [first, last] = drawnBins(spectrum, top);
    // The clamp keeps the floor on the bottom edge. A level above the scale lands 1 dB past its
    // top, where the clip to the plot area cuts it off instead of drawing it flat along the edge.
    const auto levelAt = [&](int k) {
        return std::clamp(spectrum.levelDb(k), scale.lowestDb, scale.highestDb + 1);
    };
    int k = first;
    // Each pass takes the run of consecutive bins whose x falls in one pixel column and adds one
    // point at the loudest of them. On a fresh path, cairo treats the first cairo_line_to as a
    // move to that point.
    while (k <= last) {
        const double column = std::floor(scale.x(spectrum.binFrequency(k)));
        int peak = k;
        for (++k; k <= last && std::floor(scale.x(spectrum.binFrequency(k))) == column; ++k)
            if (spectrum.levelDb(k) > spectrum.levelDb(peak)) peak = k;
        cairo_line_to(cr, scale.x(spectrum.binFrequency(peak)), scale.y(levelAt(peak)));
    }
}

void drawInput(cairo_t* cr, const AverageSpectrum& spectrum, const PlotGeometry& scale,
               double top) {
    cairo_new_path(cr);
    traceSpectrum(cr, spectrum, scale, top);
    // cairo_fill consumes the path, so the outline is copied before the fill's closing edges are
    // added. It is appended back afterwards and stroked on its own.
    cairo_path_t* outline = cairo_copy_path(cr);
    // The area under the outline, down to the bottom edge.
    double x = 0, y = 0;
    // The fill drops from the last traced point to the bottom, then runs 10 px left of the plot
    // area, where the clip hides its edge. Closing the path returns to the first bin, which also
    // lies left of that edge.
    cairo_get_current_point(cr, &x, &y);
    cairo_line_to(cr, x, scale.bottom);
    cairo_line_to(cr, scale.left - 10, scale.bottom);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, kInputLine.r, kInputLine.g, kInputLine.b, kInputFillAlpha);
    cairo_fill(cr);
    cairo_append_path(cr, outline);
    cairo_path_destroy(outline);
    plot::use(cr, kInputLine);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawOutput(cairo_t* cr, const AverageSpectrum& spectrum, const PlotGeometry& scale,
                double top) {
    cairo_new_path(cr);
    traceSpectrum(cr, spectrum, scale, top);
    plot::use(cr, kOutputLine);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
}

// A short sample of a line (or of an area, filled) and its text; answers where the next starts.
double legendEntry(cairo_t* cr, double x, double y, plot::Colour colour, double lineWidth,
                   bool filled, const std::string& text) {
    constexpr double kSwatch = 26;
    if (filled) {
        // The translucent box sits behind the line's sample, matching the input's fill under its
        // outline.
        cairo_rectangle(cr, x, y - 9, kSwatch, 10);
        cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, kInputFillAlpha);
        cairo_fill(cr);
    }
    plot::use(cr, colour);
    cairo_set_line_width(cr, lineWidth);
    cairo_move_to(cr, x, y - 4);
    cairo_line_to(cr, x + kSwatch, y - 4);
    cairo_stroke(cr);
    plot::use(cr, plot::kText);
    plot::drawText(cr, text, x + kSwatch + 6, y, plot::Align::Left);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // The next entry starts 22 px after this text's advance.
    return x + kSwatch + 6 + extents.x_advance + 22;
}
} // namespace

// The levels are read here, so both spectra must already be finished when the plot is built.
SpectrumPlot::SpectrumPlot(const AverageSpectrum& input, const AverageSpectrum& output,
                           const ResponseCurve& curve, SpectrumLabels labels)
    : input(input), output(output), curve(curve), labels(std::move(labels)),
      levels(levelScaleFor(input, output, plot::topFrequency(input.sampleRate()))),
      response(plot::responseScale(curve, spectrumFrame(), kResponseStepsEachSide)) {}

std::string SpectrumPlot::analysisNote() const {
    // Only the input's counts are checked. Audio shorter than a segment still makes one segment,
    // so a zero total means no frames at all.
    if (input.segments() + input.segmentsLeftOut() == 0)
        return "No audio frames: both spectra lie on the floor";
    std::string note = "Welch: " + std::to_string(AverageSpectrum::kSegmentFrames) +
                       "-frame Hann segments, 50 % overlap, " + std::to_string(input.segments()) +
                       " segment" + (input.segments() == 1 ? "" : "s");
    if (input.channels() == 2) note += ", both channels";
    // The segment count shown is the input's, but left-out segments are summed over both spectra.
    const int64_t leftOut = input.segmentsLeftOut() + output.segmentsLeftOut();
    if (leftOut > 0) note += "; " + std::to_string(leftOut) + " with non-finite samples left out";
    return note;
}

void SpectrumPlot::drawLegend(cairo_t* cr) const {
    const double y = levels.bottom + 74;
    cairo_set_font_size(cr, 12);
    double x = levels.left;
    x = legendEntry(cr, x, y, kInputLine, 1.2, true, labels.input);
    x = legendEntry(cr, x, y, kOutputLine, 1.4, false, labels.output);
    legendEntry(cr, x, y, plot::kCurve, 2.5, false, "response (right scale)");
    plot::use(cr, kInputLine);
    cairo_set_font_size(cr, 11);
    plot::drawText(cr, analysisNote(), levels.left, y + 21, plot::Align::Left);
}

Surface SpectrumPlot::render() const {
    const double top = plot::topFrequency(input.sampleRate());
    plot::Canvas canvas(levels);
    cairo_t* cr = canvas.cairo();
    plot::drawGrid(cr, levels, levels.lowestDb + kResponseStepsEachSide * levels.gridStepDb);
    plot::drawRightScale(cr, levels, response, plot::kCurve);
    plot::drawFrequencyTitle(cr, levels);
    plot::use(cr, plot::kText);
    plot::drawLevelTitle(cr, levels, "Level (dBFS; a full-scale sine reads 0)", 20);
    plot::use(cr, plot::kCurve);
    plot::drawLevelTitle(cr, levels, "Response (dB)", levels.width - 16);
    plot::drawTitle(cr, levels, labels.title);
    plot::drawBandNumbers(cr, curve, levels);
    drawLegend(cr);

    // Everything of the data stays inside the plot area.
    plot::clipToPlotArea(cr, levels);
    drawInput(cr, input, levels, top);
    drawOutput(cr, output, levels, top);
    plot::drawResponse(cr, curve, response);
    plot::drawBandDots(cr, curve, response);
    return canvas.finish();
}

void SpectrumPlot::writePng(const OutputFile& output) const {
    const Surface surface = render();
    ::writePng(output, surface.get());
}
