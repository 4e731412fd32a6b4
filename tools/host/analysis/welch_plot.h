// A picture of what the equaliser did: the input's and the output's long-term average spectra
// over the logarithmic frequency axis of the response plot, with the effect's magnitude
// response over them on a scale of its own on the right. In the look of the response plot.
//
// The spectra's scale on the left is in dBFS, peak-scaled as AverageSpectrum says (a full-scale
// sine reads 0), 120 dB high, its top the loudest level rounded up to 10 dB (kept between -60
// and +60 dBFS); lower levels, silence's floor among them, lie on its bottom edge. Where many
// bins share one column of pixels the loudest of them is drawn, so that a sine keeps its peak.
// The response's scale shares the grid lines, with 0 dB on the middle one.
#pragma once

#include <string>

#include "tools/host/analysis/welch_average.h"
#include "tools/host/outputs/output_file.h"
#include "tools/host/pictures/plot_drawing.h"
#include "tools/host/pictures/response_curve.h"

struct SpectrumLabels {
    std::string title;
    std::string input = "input";
    std::string output = "output";
};

class SpectrumPlot {
  public:
    static constexpr double kLevelSpanDb = 120;

    SpectrumPlot(const AverageSpectrum& input, const AverageSpectrum& output,
                 const ResponseCurve& curve, SpectrumLabels labels);

    // The spectra's scale (left) and the response's (right), with the same frame.
    const PlotGeometry& levelScale() const { return levels; }
    const PlotGeometry& responseScale() const { return response; }
    Surface render() const;
    // Throws HostError when the PNG cannot be written.
    void writePng(const OutputFile& output) const;

  private:
    void drawLegend(cairo_t* cr) const;
    std::string analysisNote() const;

    const AverageSpectrum& input;
    const AverageSpectrum& output;
    const ResponseCurve& curve;
    SpectrumLabels labels;
    PlotGeometry levels, response;
};
