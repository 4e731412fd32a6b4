// A picture of a response curve: magnitude in dB over a logarithmic frequency axis from
// 20 Hz to 20 kHz, with a grid, the band centres marked, and a title.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "tools/host/output_file.h"
#include "tools/host/response_curve.h"

// Where frequencies and levels land in the picture.
struct PlotGeometry {
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 570;
    static constexpr double kLeft = 70, kRight = 970, kTop = 60, kBottom = 510;
    static constexpr double kLowestFrequency = 20, kHighestFrequency = 20000;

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

class ResponsePlot {
  public:
    ResponsePlot(const ResponseCurve& curve, std::string title);

    const PlotGeometry& geometry() const { return frame; }
    Surface render() const;
    // Throws HostError when the PNG cannot be written.
    void writePng(const OutputFile& output) const;

  private:
    // The highest frequency drawn: 20 kHz, or just below half the sample rate.
    double topFrequency() const;

    const ResponseCurve& curve;
    std::string title;
    PlotGeometry frame;
};
