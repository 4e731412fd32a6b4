// The response read out of a program chunk: it matches the bands the effect designs and the
// audio the effect makes, bands the effect leaves out included, and the picture draws the
// curve where the levels say.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/tarvic_program.h"
#include "tools/host/pictures/response_plot.h"
#include "tools/host/plugin/effect_instance.h"
#include "tools/host/run/host_error.h"

namespace {
// A program chunk as the effect lays it out, every band designed at the given rate.
std::vector<uint8_t> designedChunk(float sampleRate,
                                   const std::vector<std::array<float, 4>>& bands) {
    TarvicProgram program;
    for (int b = 0; b < kBandCount; ++b) {
        EqBand& band = program.bands[b];
        band.gain = 0;
        band.q = 10;
        band.frequency = 20.0f * float(1 << b);
        for (const auto& [index, gain, q, frequency] : bands) {
            if (int(index) != b) continue;
            band.gain = gain;
            band.q = q;
            band.frequency = frequency;
        }
        designBand(band, sampleRate);
    }
    std::vector<uint8_t> chunk(sizeof program);
    std::memcpy(chunk.data(), &program, sizeof program);
    return chunk;
}
} // namespace

TEST(ResponseCurve, FlatProgramIsZeroDecibelsEverywhere) {
    const ResponseCurve curve(designedChunk(44100, {}), 44100);
    for (double frequency : {20.0, 40.0, 1000.0, 10240.0, 20000.0})
        EXPECT_NEAR(0.0, curve.magnitudeDb(frequency), 1e-4) << frequency;
}

struct Peak {
    float sampleRate, gain, q, frequency;
};

class ResponsePeak : public ::testing::TestWithParam<Peak> {};

// A peaking band reaches its gain at its centre; far from the centre it is flat.
TEST_P(ResponsePeak, ReachesTheBandsGainAtItsCentre) {
    const Peak peak = GetParam();
    const ResponseCurve curve(
        designedChunk(peak.sampleRate, {{4, peak.gain, peak.q, peak.frequency}}), peak.sampleRate);
    EXPECT_NEAR(peak.gain, curve.magnitudeDb(peak.frequency), 0.01);
    EXPECT_NEAR(0.0, curve.magnitudeDb(peak.frequency / 40), 0.1);
    EXPECT_EQ(peak.frequency, curve.bands()[4].frequency);
}

INSTANTIATE_TEST_SUITE_P(Bands, ResponsePeak,
                         ::testing::Values(Peak{44100, 12, 10, 1000}, Peak{48000, -36, 2, 3000},
                                           Peak{96000, 24, 1, 15000}, Peak{22050, -6, 20, 5000}));

TEST(ResponseCurve, BandsInSeriesAddTheirDecibels) {
    const ResponseCurve both(designedChunk(48000, {{2, 6, 4, 500}, {6, -9, 4, 4000}}), 48000);
    const ResponseCurve low(designedChunk(48000, {{2, 6, 4, 500}}), 48000);
    const ResponseCurve high(designedChunk(48000, {{6, -9, 4, 4000}}), 48000);
    for (double frequency : {100.0, 500.0, 1500.0, 4000.0})
        EXPECT_NEAR(low.magnitudeDb(frequency) + high.magnitudeDb(frequency),
                    both.magnitudeDb(frequency), 1e-9);
}

// The level in dB that the effect gives a sine, measured once the filters have settled.
double levelThroughEffect(EffectInstance& effect, double frequency, double sampleRate) {
    const int frames = int(sampleRate);
    std::vector<float> left(static_cast<size_t>(frames)), right(left.size());
    for (int i = 0; i < frames; ++i)
        left[size_t(i)] = right[size_t(i)] =
            float(0.25 * std::sin(2 * M_PI * frequency * i / sampleRate));
    const std::vector<float> input = left;
    for (int at = 0; at < frames; at += 512)
        effect.process(left.data() + at, right.data() + at, std::min(512, frames - at));
    double in = 0, out = 0;
    for (int i = frames / 2; i < frames; ++i) {
        in += double(input[size_t(i)]) * input[size_t(i)];
        out += double(left[size_t(i)]) * left[size_t(i)];
    }
    return 10 * std::log10(out / in);
}

// One source of truth: a band the effect passes through unchanged (a gain above 60 dB, a NaN
// gain) is flat in the curve too, and the other bands still show, as the audio has them.
TEST(ResponseCurve, ShowsWhatTheAudioGets) {
    const double rate = 48000;
    PluginLibrary library(TARVIC_PLUGIN_PATH);
    EffectInstance effect(library);
    effect.prepare(float(rate), 512);
    effect.selectProgram(0);
    const auto gain = [](double db) { return float((db + 36) / 60); };
    effect.setParameter(2, gain(70));                                // 80 Hz
    effect.setParameter(5, std::numeric_limits<float>::quiet_NaN()); // 640 Hz
    effect.setParameter(7, gain(6));                                 // 2560 Hz
    effect.setParameter(17, 0.1f);                                   // its Q, 2.45
    const ResponseCurve curve(effect.chunk(ChunkKind::Program), rate);
    EXPECT_FALSE(curve.acts(2));
    EXPECT_FALSE(curve.acts(5));
    EXPECT_TRUE(curve.acts(7));
    for (double frequency : {80.0, 640.0, 2560.0, 6000.0})
        EXPECT_NEAR(levelThroughEffect(effect, frequency, rate), curve.magnitudeDb(frequency), 0.1)
            << frequency;
    EXPECT_NEAR(6.0, curve.magnitudeDb(2560), 0.05);
}

TEST(ResponseCurve, RefusesAChunkThatIsNotOneProgram) {
    std::vector<uint8_t> chunk = designedChunk(44100, {});
    chunk.pop_back();
    EXPECT_THROW(ResponseCurve(chunk, 44100), HostError);
}

TEST(ResponsePlot, DrawsTheCurveThroughTheBandsGain) {
    const ResponseCurve curve(designedChunk(44100, {{5, 12, 2, 1000}}), 44100);
    const ResponsePlot plot(curve, "test");
    const PlotGeometry& frame = plot.geometry();
    EXPECT_LE(frame.lowestDb, -12);
    EXPECT_GE(frame.highestDb, 12);
    const Surface surface = plot.render();
    const auto* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // The curve's blue, somewhere in a small window around where 1 kHz and +12 dB meet, and
    // not at -12 dB below it.
    const auto blueNear = [&](double x, double y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                uint32_t pixel;
                std::memcpy(&pixel, pixels + (int(y) + dy) * stride + (int(x) + dx) * 4, 4);
                const int red = (pixel >> 16) & 0xFF, blue = pixel & 0xFF;
                if (blue > 120 && red < 60) return true;
            }
        return false;
    };
    EXPECT_TRUE(blueNear(frame.x(1000), frame.y(12)));
    EXPECT_TRUE(blueNear(frame.x(50), frame.y(0)));
    EXPECT_FALSE(blueNear(frame.x(1000), frame.y(-12)));
    EXPECT_FALSE(blueNear(frame.x(1000), frame.y(0)));
}
