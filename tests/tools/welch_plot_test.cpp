// The spectrum picture draws the input's and the output's levels and the response where their
// scales put them, each scale finite and holding what it shows, and silence on the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/tarvic_program.h"
#include "tools/host/analysis/welch_plot.h"

namespace {
constexpr double kRate = 48000;

struct Rgb {
    int r, g, b;
};

bool isOutputLine(Rgb c) {
    return c.g > c.r + 60 && c.g > c.b + 30;
}
// The input's grey outline, darker than the grid and the fill under it even where it is
// smoothed over two rows of pixels.
bool isInputLine(Rgb c) {
    return c.r >= 110 && c.r <= 175 && c.b >= c.r + 5 && c.b <= c.r + 20 && c.g > c.r && c.g < c.b;
}
bool isResponse(Rgb c) {
    return c.b > 120 && c.r < 60;
}

// Whether a pixel within `reach` of (x, y) passes the test.
bool near(const Surface& surface, double x, double y, const std::function<bool(Rgb)>& test,
          int reach = 3) {
    const auto* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            uint32_t pixel;
            std::memcpy(&pixel, pixels + (int(y) + dy) * stride + (int(x) + dx) * 4, 4);
            if (test({int(pixel >> 16) & 0xFF, int(pixel >> 8) & 0xFF, int(pixel) & 0xFF}))
                return true;
        }
    return false;
}

// One segment holding a single impulse of the given height in its middle: a flat spectrum.
void feedImpulse(AverageSpectrum& spectrum, float height) {
    std::vector<float> samples(AverageSpectrum::kSegmentFrames);
    samples[samples.size() / 2] = height;
    const float* channels[] = {samples.data(), samples.data()};
    spectrum.add(channels, int64_t(samples.size()));
    spectrum.finish();
}

ResponseCurve curveWithBand(float gain, float frequency) {
    TarvicProgram program;
    for (int b = 0; b < kBandCount; ++b) {
        EqBand& band = program.bands[b];
        band.gain = b == 3 ? gain : 0;
        band.q = 2;
        band.frequency = b == 3 ? frequency : 20.0f * float(1 << b);
        designBand(band, float(kRate));
    }
    std::vector<uint8_t> chunk(sizeof program);
    std::memcpy(chunk.data(), &program, sizeof program);
    return ResponseCurve(chunk, kRate);
}
} // namespace

TEST(SpectrumPlot, DrawsEachCurveWhereItsScaleSays) {
    AverageSpectrum input(kRate, 2), output(kRate, 2);
    feedImpulse(input, 1.0f);
    feedImpulse(output, 5.0f);
    const double inputDb = input.levelDb(100), outputDb = output.levelDb(100);
    ASSERT_NEAR(20 * std::log10(5.0), outputDb - inputDb, 1e-3);
    const ResponseCurve curve = curveWithBand(12, 3000);
    const SpectrumPlot plot(input, output, curve, {"test"});
    const PlotGeometry& levels = plot.levelScale();
    const PlotGeometry& response = plot.responseScale();
    // The loudest level rounded up to 10 dB at the top, 120 dB below it; the response's
    // scale symmetric, holding its +12 dB, with 0 dB on the middle grid line.
    EXPECT_EQ(std::ceil(outputDb / 10) * 10, levels.highestDb);
    EXPECT_EQ(levels.highestDb - 120, levels.lowestDb);
    EXPECT_GE(response.highestDb, 13);
    EXPECT_EQ(-response.highestDb, response.lowestDb);
    EXPECT_DOUBLE_EQ(levels.y(levels.highestDb - 60), response.y(0));

    const Surface surface = plot.render();
    for (double frequency : {40.0, 1000.0, 12000.0}) {
        EXPECT_TRUE(near(surface, levels.x(frequency), levels.y(outputDb), isOutputLine));
        EXPECT_TRUE(near(surface, levels.x(frequency), levels.y(inputDb), isInputLine));
        EXPECT_FALSE(near(surface, levels.x(frequency), levels.y(inputDb), isOutputLine));
    }
    EXPECT_TRUE(near(surface, response.x(3000), response.y(12), isResponse));
    EXPECT_TRUE(near(surface, response.x(100), response.y(0), isResponse));
    EXPECT_FALSE(near(surface, response.x(3000), response.y(0), isResponse));
}

// Silence, and audio with no frames, have finite scales and draw their spectra on the bottom
// edge, not off the picture.
TEST(SpectrumPlot, DrawsSilenceOnTheFloor) {
    AverageSpectrum silentInput(kRate, 2), silentOutput(kRate, 2), noInput(kRate, 1),
        noOutput(kRate, 1);
    feedImpulse(silentInput, 0);
    feedImpulse(silentOutput, 0);
    noInput.finish();
    noOutput.finish();
    const ResponseCurve curve = curveWithBand(0, 1000);
    for (const auto& [input, output] :
         {std::pair{&silentInput, &silentOutput}, std::pair{&noInput, &noOutput}}) {
        const SpectrumPlot plot(*input, *output, curve, {"silence"});
        const PlotGeometry& levels = plot.levelScale();
        EXPECT_EQ(-60, levels.highestDb);
        EXPECT_EQ(-180, levels.lowestDb);
        const Surface surface = plot.render();
        for (double frequency : {30.0, 1000.0, 15000.0})
            EXPECT_TRUE(near(surface, levels.x(frequency), levels.bottom - 1, isOutputLine, 1))
                << frequency;
    }
}
