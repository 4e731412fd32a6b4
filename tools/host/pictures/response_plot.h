// A picture of a response curve: magnitude in dB over a logarithmic frequency axis from
// 20 Hz to 20 kHz, with a grid, the band centres marked, and a title.
#pragma once

#include <string>

#include "tools/host/outputs/output_file.h"
#include "tools/host/pictures/plot_drawing.h"
#include "tools/host/pictures/response_curve.h"

class ResponsePlot {
  public:
    ResponsePlot(const ResponseCurve& curve, std::string title);

    const PlotGeometry& geometry() const { return frame; }
    Surface render() const;
    // Throws HostError when the PNG cannot be written.
    void writePng(const OutputFile& output) const;

  private:
    const ResponseCurve& curve;
    std::string title;
    PlotGeometry frame;
};
