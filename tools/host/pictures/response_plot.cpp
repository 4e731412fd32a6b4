/*
 * Renders one response curve as a picture. The constructor fixes the frame once, with a level
 * scale fitted to the curve. Each call to render draws on a fresh Canvas: first the grid, titles
 * and band numbers around the plot area, then, after clipping, the band lines, dots and curve. The
 * plot holds the curve by reference, so the curve must outlive it.
 */
#include "tools/host/pictures/response_plot.h"

#include <cmath>

namespace {
// Dashed lines down the plot area at the acting bands' centres.
void drawBandLines(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& frame) {
    const double top = plot::topFrequency(curve.sampleRate());
    plot::use(cr, plot::kBandMark);
    const double dashes[] = {4, 3};
    // The dash setting stays on the context, which is why it is cleared after the loop, leaving
    // later strokes solid.
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_set_line_width(cr, 1);
    for (size_t band = 0; band < curve.bands().size(); ++band) {
        const double centre = curve.bands()[band].frequency;
        if (!curve.acts(band) || !(centre >= PlotGeometry::kLowestFrequency && centre <= top))
            continue;
        const double x = frame.x(centre);
        cairo_move_to(cr, x, frame.top);
        cairo_line_to(cr, x, frame.bottom);
        cairo_stroke(cr);
    }
    cairo_set_dash(cr, nullptr, 0, 0);
}
} // namespace

ResponsePlot::ResponsePlot(const ResponseCurve& curve, std::string title)
    : curve(curve), title(std::move(title)), frame(plot::responseScale(curve, PlotGeometry())) {}

Surface ResponsePlot::render() const {
    plot::Canvas canvas(frame);
    cairo_t* cr = canvas.cairo();
    plot::drawGrid(cr, frame);
    plot::drawFrequencyTitle(cr, frame);
    plot::use(cr, plot::kText);
    plot::drawLevelTitle(cr, frame, "Level (dB)", 20);
    plot::drawTitle(cr, frame, title);
    plot::drawBandNumbers(cr, curve, frame);

    // Everything of the data stays inside the plot area.
    plot::clipToPlotArea(cr, frame);
    drawBandLines(cr, curve, frame);
    plot::drawBandDots(cr, curve, frame);
    // Drawn last, so the curve lies over the dashed lines and the dots.
    plot::drawResponse(cr, curve, frame);
    return canvas.finish();
}

void ResponsePlot::writePng(const OutputFile& output) const {
    const Surface surface = render();
    ::writePng(output, surface.get());
}
