// The long-term average spectrum on signals whose spectra are known: a sine peaks at its
// frequency and amplitude, white noise is flat at the level its variance gives, noise through
// the effect shows the effect's magnitude response, and audio of any length, in pieces of any
// size, gives finite levels that do not depend on how it was cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "tools/host/analysis/welch_average.h"
#include "tools/host/pictures/response_curve.h"
#include "tools/host/plugin/effect_instance.h"

namespace {
constexpr int kN = AverageSpectrum::kSegmentFrames;

struct Channels {
    std::vector<std::vector<float>> samples;
    const float* pointers[2] = {nullptr, nullptr};
    const float* const* data() {
        for (size_t c = 0; c < samples.size(); ++c)
            pointers[c] = samples[c].data();
        return pointers;
    }
    size_t frames() const { return samples[0].size(); }
};

Channels sine(double frequency, double amplitude, double rate, size_t frames, int channels) {
    Channels audio;
    audio.samples.assign(size_t(channels), std::vector<float>(frames));
    for (int c = 0; c < channels; ++c)
        for (size_t i = 0; i < frames; ++i)
            audio.samples[size_t(c)][i] =
                float(amplitude * std::sin(2 * M_PI * frequency * double(i) / rate + c));
    return audio;
}

// Gaussian noise of the given standard deviation, each channel its own.
Channels noise(double deviation, size_t frames, int channels, unsigned seed) {
    std::mt19937 generator(seed);
    std::normal_distribution<float> normal(0.0f, float(deviation));
    Channels audio;
    audio.samples.assign(size_t(channels), std::vector<float>(frames));
    for (auto& channel : audio.samples)
        for (float& sample : channel)
            sample = normal(generator);
    return audio;
}

void analyse(AverageSpectrum& spectrum, Channels& audio) {
    spectrum.add(audio.data(), int64_t(audio.frames()));
    spectrum.finish();
}

int loudestBin(const AverageSpectrum& spectrum) {
    int loudest = 1;
    for (int k = 1; k < AverageSpectrum::kBins; ++k)
        if (spectrum.levelDb(k) > spectrum.levelDb(loudest)) loudest = k;
    return loudest;
}

double powerOf(double db) {
    return std::pow(10.0, db / 10);
}

// The mean power of the bins from `first` to `last`, in dB.
double meanLevelDb(const AverageSpectrum& spectrum, int first, int last) {
    double sum = 0;
    for (int k = first; k <= last; ++k)
        sum += powerOf(spectrum.levelDb(k));
    return 10 * std::log10(sum / (last - first + 1));
}
} // namespace

struct SineCase {
    const char* name;
    double rate;
    double bin; // the sine's frequency in bins: whole on a bin's centre, else between two
    double amplitude;
    int channels;
};

class SpectrumOfASine : public ::testing::TestWithParam<SineCase> {};

// On a bin's centre the level is the sine's amplitude; between bins the Hann window's
// scalloping loss takes up to 1.42 dB off, never more, and never adds.
TEST_P(SpectrumOfASine, PeaksAtItsFrequencyAndAmplitude) {
    const SineCase sineCase = GetParam();
    const double frequency = sineCase.bin * sineCase.rate / kN;
    AverageSpectrum spectrum(sineCase.rate, sineCase.channels);
    Channels audio =
        sine(frequency, sineCase.amplitude, sineCase.rate, size_t(3 * sineCase.rate), 2);
    audio.samples.resize(size_t(sineCase.channels));
    analyse(spectrum, audio);

    const int peak = loudestBin(spectrum);
    EXPECT_LE(std::abs(spectrum.binFrequency(peak) - frequency), sineCase.rate / kN);
    const double expected = 20 * std::log10(sineCase.amplitude);
    const bool onABin = sineCase.bin == std::round(sineCase.bin);
    if (onABin) {
        EXPECT_NEAR(expected, spectrum.levelDb(peak), 0.1);
    } else {
        EXPECT_LE(spectrum.levelDb(peak), expected + 0.01);
        EXPECT_GE(spectrum.levelDb(peak), expected - 1.43);
    }
    // Away from the sine, Hann's side lobes have fallen far below it.
    const int far = peak > 600 ? peak - 500 : peak + 500;
    EXPECT_LT(spectrum.levelDb(far), expected - 100);
}

INSTANTIATE_TEST_SUITE_P(
    Sines, SpectrumOfASine,
    ::testing::Values(SineCase{"full_scale_reads_0_dBFS", 48000, 171, 1.0, 2},
                      SineCase{"minus_12_dBFS_near_5k4", 44100, 1000, 0.25, 2},
                      SineCase{"minus_40_dBFS_mono_low_down", 96000, 40, 0.01, 1},
                      SineCase{"near_half_the_rate", 22050, 3500, 0.5, 2},
                      SineCase{"1_kHz_between_bins", 48000, 170.67, 1.0, 2},
                      SineCase{"half_way_the_largest_loss", 44100, 1234.5, 0.1, 1},
                      // Samples near the largest float must not overflow the transform.
                      SineCase{"near_the_largest_float", 48000, 500, 3.0e38, 2}),
    [](const auto& info) { return std::string(info.param.name); }); // half way: the largest loss

// White noise has the same power in every bin: 6 s^2 / N for variance s^2, Hann's noise
// bandwidth being 1.5 bins. Averaged over 20 s of two channels, any third of an octave from
// 50 Hz up lies within 0.5 dB of that, and every single bin within 1 dB.
TEST(SpectrumOfNoise, IsFlatAtTheLevelOfItsVariance) {
    const double rate = 48000, deviation = 0.1;
    AverageSpectrum spectrum(rate, 2);
    Channels audio = noise(deviation, size_t(20 * rate), 2, 7);
    analyse(spectrum, audio);
    const double expected = 10 * std::log10(6 * deviation * deviation / kN);

    EXPECT_NEAR(expected, meanLevelDb(spectrum, 1, AverageSpectrum::kBins - 2), 0.05);
    const double binWidth = rate / kN;
    for (double low = 50; low * std::pow(2, 1 / 3.0) < rate / 2; low *= std::pow(2, 1 / 3.0)) {
        const int first = int(std::ceil(low / binWidth));
        const int last = int(std::floor(low * std::pow(2, 1 / 3.0) / binWidth));
        EXPECT_NEAR(expected, meanLevelDb(spectrum, first, last), 0.5) << low << " Hz";
    }
    double lowest = 0, highest = -300;
    for (int k = int(20 / binWidth) + 1; k < AverageSpectrum::kBins - 1; ++k) {
        lowest = std::min(lowest, spectrum.levelDb(k));
        highest = std::max(highest, spectrum.levelDb(k));
    }
    EXPECT_GT(lowest, expected - 1.0);
    EXPECT_LT(highest, expected + 1.0);
}

// Noise through the built effect with one band at +12 dB: the output's spectrum over the
// input's follows the band's magnitude response, read from the effect's own program, within
// 0.1 dB in every bin from 20 Hz up.
TEST(SpectrumOfNoise, ThroughABandShowsTheBandsShape) {
    const double rate = 48000;
    PluginLibrary library(TARVIC_PLUGIN_PATH);
    EffectInstance effect(library);
    effect.prepare(float(rate), 512);
    effect.selectProgram(0);
    effect.setParameter(4, float((12.0 + 36) / 60));       // gain +12 dB
    effect.setParameter(14, float((2.0 - 0.5) / 19.5));    // Q 2
    effect.setParameter(24, float((1000.0 - 20) / 19980)); // centre 1 kHz
    const ResponseCurve curve(effect.chunk(ChunkKind::Program), rate);
    ASSERT_NEAR(12.0, curve.magnitudeDb(1000), 0.05);

    Channels in = noise(0.05, size_t(10 * rate), 2, 11);
    Channels out = in;
    for (size_t at = 0; at < out.frames(); at += 512)
        effect.process(out.samples[0].data() + at, out.samples[1].data() + at,
                       int32_t(std::min<size_t>(512, out.frames() - at)));
    AverageSpectrum input(rate, 2), output(rate, 2);
    analyse(input, in);
    analyse(output, out);

    double largestError = 0;
    for (int k = 1; k < AverageSpectrum::kBins - 1; ++k) {
        const double frequency = input.binFrequency(k);
        if (frequency < 20) continue;
        const double measured = output.levelDb(k) - input.levelDb(k);
        largestError = std::max(largestError, std::abs(measured - curve.magnitudeDb(frequency)));
    }
    EXPECT_LT(largestError, 0.1);
    const int peak = loudestBin(output);
    EXPECT_NEAR(1000.0, output.binFrequency(peak), 200.0);
}

// However the audio is cut into pieces, the spectrum is the same.
TEST(AverageSpectrumStreaming, PiecesOfAnySizeGiveTheSameLevels) {
    const double rate = 44100;
    Channels audio = noise(0.2, 3 * kN + 1234, 2, 3);
    AverageSpectrum whole(rate, 2), pieces(rate, 2);
    analyse(whole, audio);
    const float* const* data = audio.data();
    size_t at = 0;
    for (size_t piece : {1, 7, 4095, 4096, 1, 8192, 3000}) {
        const float* channels[2] = {data[0] + at, data[1] + at};
        pieces.add(channels, int64_t(piece));
        at += piece;
    }
    const float* rest[2] = {data[0] + at, data[1] + at};
    pieces.add(rest, int64_t(audio.frames() - at));
    pieces.finish();
    ASSERT_EQ(whole.segments(), pieces.segments());
    for (int k = 0; k < AverageSpectrum::kBins; ++k)
        ASSERT_EQ(whole.levelDb(k), pieces.levelDb(k)) << k;
}

// Whole segments overlap by half; a remainder shorter than a hop is left out, and audio
// shorter than one segment is one segment of its own.
TEST(AverageSpectrumStreaming, CountsOverlappingSegments) {
    const std::pair<size_t, int64_t> cases[] = {
        {0, 0},           {1, 1},       {kN - 1, 1}, {kN, 1}, {kN + kN / 2 - 1, 1},
        {kN + kN / 2, 2}, {10 * kN, 19}};
    for (const auto& [frames, segments] : cases) {
        AverageSpectrum spectrum(48000, 1);
        Channels audio = noise(0.1, frames, 1, 5);
        analyse(spectrum, audio);
        EXPECT_EQ(segments, spectrum.segments()) << frames << " frames";
    }
}

// A file shorter than a segment is windowed over its own length and padded with zeros: a sine
// still reads its amplitude. Nothing at all, and silence, read the floor, never minus infinity
// or NaN.
TEST(AverageSpectrumStreaming, ShortSilentAndEmptyAudioHaveFiniteLevels) {
    const double rate = 48000;
    AverageSpectrum shortSine(rate, 2);
    Channels audio = sine(3000, 0.5, rate, 1000, 2);
    analyse(shortSine, audio);
    EXPECT_NEAR(3000, shortSine.binFrequency(loudestBin(shortSine)), rate / kN);
    EXPECT_NEAR(20 * std::log10(0.5), shortSine.levelDb(loudestBin(shortSine)), 0.1);

    AverageSpectrum oneFrame(rate, 1);
    Channels single = sine(3000, 0.5, rate, 1, 1);
    single.samples[0][0] = 0.5f;
    analyse(oneFrame, single);

    AverageSpectrum silent(rate, 2), empty(rate, 2);
    Channels silence;
    silence.samples.assign(2, std::vector<float>(3 * kN));
    analyse(silent, silence);
    empty.finish();
    for (int k = 0; k < AverageSpectrum::kBins; ++k) {
        EXPECT_TRUE(std::isfinite(oneFrame.levelDb(k))) << k;
        EXPECT_GT(oneFrame.levelDb(k), AverageSpectrum::kFloorDb) << k;
        EXPECT_EQ(AverageSpectrum::kFloorDb, silent.levelDb(k)) << k;
        EXPECT_EQ(AverageSpectrum::kFloorDb, empty.levelDb(k)) << k;
    }
}

// One NaN or infinite sample spoils only its segments: they are left out and counted, and the
// rest still give the sine's level.
TEST(AverageSpectrumStreaming, LeavesOutSegmentsWithNonFiniteSamples) {
    const double rate = 48000;
    for (float spoiler : {NAN, INFINITY}) {
        AverageSpectrum spectrum(rate, 2);
        Channels audio = sine(171 * rate / kN, 0.5, rate, 10 * kN, 2);
        audio.samples[1][4 * kN + 100] = spoiler; // inside segments 7 and 8 of 19
        analyse(spectrum, audio);
        EXPECT_EQ(17, spectrum.segments());
        EXPECT_EQ(2, spectrum.segmentsLeftOut());
        EXPECT_NEAR(20 * std::log10(0.5), spectrum.levelDb(171), 0.1);
        for (int k = 0; k < AverageSpectrum::kBins; ++k)
            ASSERT_TRUE(std::isfinite(spectrum.levelDb(k))) << k;
    }
}
