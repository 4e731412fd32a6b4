// What the tool's pictures share: the frame of a plot over a logarithmic frequency axis from
// 20 Hz to 20 kHz, its colours and text, the frequency and level grid, the titles, the band
// numbers and the response curve, so that every picture has the same look.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "tools/host/pictures/response_curve.h"

// Where frequencies and levels land in the picture.
struct PlotGeometry {
    static constexpr double kLowestFrequency = 20, kHighestFrequency = 20000;

    int width = 1000;
    int height = 570;
    double left = 70, right = 970, top = 60, bottom = 510;

    // The level scale: whole grid steps from lowestDb to highestDb.
    double lowestDb = -12;
    double highestDb = 12;
    double gridStepDb = 6;

    double x(double frequency) const;
    double y(double db) const;
};

struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

namespace plot {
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

void use(cairo_t* cr, Colour colour);

enum class Align { Centre, Left, Right };
// One line of text, its baseline at y, placed on x as aligned.
void drawText(cairo_t* cr, const std::string& text, double x, double y,
              Align align = Align::Centre);

// The highest frequency drawn at a sample rate: 20 kHz, or just below half the rate.
double topFrequency(double sampleRate);
// `count` + 1 frequencies from 20 Hz to `top`, evenly spaced on the logarithmic axis.
double frequencyAt(int index, int count, double top);

// The paper and the plot area, with the font chosen; draw on it with `cairo`.
class Canvas {
  public:
    explicit Canvas(const PlotGeometry& frame);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cairo() const { return cr; }
    // Ends drawing and hands the picture over.
    Surface finish();

  private:
    Surface surface;
    cairo_t* cr;
};

// The frequency grid with its labels and the level grid with its labels on the left, the
// line at `emphasisedDb` darker.
void drawGrid(cairo_t* cr, const PlotGeometry& frame, double emphasisedDb = 0);
// Level labels in `colour` on the right of the plot area, one at each level grid line, for a
// second scale that shares the grid lines.
void drawRightScale(cairo_t* cr, const PlotGeometry& frame, const PlotGeometry& scale,
                    Colour colour);
void drawTitle(cairo_t* cr, const PlotGeometry& frame, const std::string& title);
void drawFrequencyTitle(cairo_t* cr, const PlotGeometry& frame);
// An axis title turned on its side, centred on the plot area's height at x.
void drawLevelTitle(cairo_t* cr, const PlotGeometry& frame, const std::string& text, double x);
// Each acting band's number above the plot area, over its centre.
void drawBandNumbers(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& frame);
// Restricts what follows to the plot area.
void clipToPlotArea(cairo_t* cr, const PlotGeometry& frame);
// The curve's magnitude on `scale`'s levels, from 20 Hz to the top frequency.
void drawResponse(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& scale);
// A dot on the curve at each acting band's centre.
void drawBandDots(cairo_t* cr, const ResponseCurve& curve, const PlotGeometry& scale);

// A scale symmetric about 0 dB, in whole grid steps, wide enough for the curve and never
// narrower than ±12 dB; `steps` grid steps each side when given, else as many as it takes
// with steps of 6, 12 or 24 dB.
PlotGeometry responseScale(const ResponseCurve& curve, PlotGeometry frame, int steps = 0);
} // namespace plot
