// The band design and the cascade: the reference coefficients, exact pass-through before any
// design, and that neither block splits nor in-place buffers change a single output sample.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/cascade.h"
#include "tests/engine/effect_fixture.h"

// The histories are set non-zero before the design so that the two memcmp checks prove designBand
// clears both channels' history; a1 and b1 must come out bit-equal, not merely close.
TEST(BandDesign, SixDecibelsQTenAtOneKilohertz) {
    EqBand band{};
    band.gain = 6.0f;
    band.q = 10.0f;
    band.frequency = 1000.0f;
    band.left.y1 = 0.5f;
    band.right.x2 = -0.25f;
    designBand(band, 44100.0f);
    EXPECT_NEAR(band.a0, 1.005026, 6e-7);
    EXPECT_NEAR(band.a1, -1.979735, 6e-7);
    EXPECT_NEAR(band.a2, 0.9949738, 6e-8);
    EXPECT_NEAR(band.b0, 1.010029, 6e-7);
    EXPECT_NEAR(band.b2, 0.9899714, 6e-8);
    EXPECT_EQ(band.a1, band.b1);
    const ChannelHistory cleared{};
    EXPECT_EQ(0, std::memcmp(&band.left, &cleared, sizeof cleared));
    EXPECT_EQ(0, std::memcmp(&band.right, &cleared, sizeof cleared));
}

// Exact equality, not a tolerance: a flat band must yield identical terms at low, middle and high
// frequencies alike.
TEST(BandDesign, ZeroDecibelsMakesNumeratorEqualDenominator) {
    for (float frequency : {20.0f, 440.0f, 10000.0f}) {
        EqBand band{};
        band.gain = 0.0f;
        band.q = 3.0f;
        band.frequency = frequency;
        designBand(band, 48000.0f);
        EXPECT_EQ(band.a0, band.b0);
        EXPECT_EQ(band.a2, band.b2);
    }
}

// sameBits compares bit patterns, so any arithmetic on the samples before a program is chosen,
// even one that rounds back to the same value, would fail here.
TEST_F(EffectTest, FreshEffectPassesAudioThroughExactly) {
    auto left = testSignal(1000, 0), right = testSignal(1000, 1);
    const auto inLeft = left, inRight = right;
    processInPlace(left, right);
    EXPECT_TRUE(sameBits(left, inLeft));
    EXPECT_TRUE(sameBits(right, inRight));
}

// The tolerance allows the rounding that filtering through flat bands still brings; only the left
// channel is checked.
TEST_F(EffectTest, ZeroDecibelBandsPassSignalUpToRounding) {
    effect->selectProgram(0);
    auto left = testSignal(2000, 0), right = testSignal(2000, 1);
    const auto input = left;
    processInPlace(left, right);
    for (size_t i = 0; i < left.size(); ++i)
        EXPECT_NEAR(left[i], input[i], 1e-5) << i;
}

// Gives every band distinct settings (10 + b is band b's Q, as a later test notes), e.g. band 3
// gets 0.41 and 0.25, so that the tests below run a filter that really changes the signal.
class DesignedEffectTest : public EffectTest {
  protected:
    void SetUp() override {
        effect->selectProgram(2);
        for (int b = 0; b < 10; ++b) {
            effect->setParameter(b, 0.2f + 0.07f * b);
            effect->setParameter(10 + b, 0.1f + 0.05f * b);
        }
        effect->setParameter(23, 0.05f);
    }

    // Runs the signal through a fresh copy of the designed state in blocks of the given sizes.
    std::vector<float> runInBlocks(const std::vector<size_t>& sizes, bool inPlace) {
        // The program, history included, is restored afterwards, so each call starts from the same
        // state; without it a second run would continue the first one's history and differ.
        const TarvicProgram saved = currentProgram();
        auto left = testSignal(4096, 0), right = testSignal(4096, 1);
        std::vector<float> outLeft(left.size()), outRight(right.size());
        size_t at = 0;
        for (size_t size : sizes) {
            // Both pointers move on by the frames already done; for the split {17, 301, 1024,
            // 2754}, `at` goes 0, 17, 318, 1342 and ends at 4096.
            float* in[2] = {left.data() + at, right.data() + at};
            float* out[2] = {outLeft.data() + at, outRight.data() + at};
            effect->process(in, inPlace ? in : out, int32_t(size));
            at += size;
        }
        currentProgram() = saved;
        return inPlace ? left : outLeft;
    }
};

TEST_F(DesignedEffectTest, AnySplitOfABlockGivesTheSameOutput) {
    const auto whole = runInBlocks({4096}, false);
    const std::vector<std::vector<size_t>> splits = {
        {1, 4095}, {2048, 2048}, {1000, 0, 3096}, {17, 301, 1024, 2754}};
    for (const auto& split : splits)
        EXPECT_TRUE(sameBits(whole, runInBlocks(split, false)));
}

TEST_F(DesignedEffectTest, SameBufferAsInputAndOutputGivesTheSameOutput) {
    EXPECT_TRUE(sameBits(runInBlocks({4096}, false), runInBlocks({4096}, true)));
    EXPECT_TRUE(sameBits(runInBlocks({100, 3996}, false), runInBlocks({100, 3996}, true)));
}

// With zero frames, any write through the pointers would change the sentinel, and the
// whole-program memcmp proves that coefficients and history stay as they were.
TEST_F(DesignedEffectTest, EmptyBlockWritesNothingAndKeepsHistory) {
    runInBlocks({500}, false);
    auto left = testSignal(100, 0), right = testSignal(100, 1);
    processInPlace(left, right); // leaves some history behind
    const TarvicProgram before = currentProgram();
    float sentinel = 123.0f;
    float* channels[2] = {&sentinel, &sentinel};
    effect->process(channels, channels, 0);
    EXPECT_EQ(123.0f, sentinel);
    EXPECT_EQ(0, std::memcmp(&before, &currentProgram(), sizeof before));
}

TEST_F(DesignedEffectTest, SettingABandClearsOnlyThatBandsHistory) {
    auto left = testSignal(300, 0), right = testSignal(300, 1);
    processInPlace(left, right);
    const TarvicProgram before = currentProgram();
    // Program 5 is compared too, to prove a parameter change touches only the current program.
    const TarvicProgram otherBefore = program(5);
    effect->setParameter(13, 0.3f); // Q of band 3
    const TarvicProgram& after = currentProgram();
    const ChannelHistory cleared{};
    for (int b = 0; b < 10; ++b) {
        if (b == 3) {
            EXPECT_EQ(0, std::memcmp(&after.bands[b].left, &cleared, sizeof cleared));
            EXPECT_EQ(0, std::memcmp(&after.bands[b].right, &cleared, sizeof cleared));
        } else {
            EXPECT_EQ(0, std::memcmp(&after.bands[b], &before.bands[b], sizeof(EqBand))) << b;
        }
    }
    EXPECT_EQ(0, std::memcmp(&otherBefore, &program(5), sizeof otherBefore));
}

// A new sample rate alone must not redesign anything: output stays bit-equal to the rate the
// fixture set. Setting parameter 24 to its own value redesigns band 4 at 48 kHz, changing a1 but
// not the frequency.
TEST_F(DesignedEffectTest, SampleRateChangeTakesEffectOnlyAtTheNextDesign) {
    const auto at44 = runInBlocks({4096}, false);
    effect->setSampleRate(48000.0f);
    EXPECT_TRUE(sameBits(at44, runInBlocks({4096}, false)));
    const EqBand before = currentProgram().bands[4];
    effect->setParameter(24, effect->getParameter(24));
    const EqBand& after = currentProgram().bands[4];
    EXPECT_EQ(before.frequency, after.frequency);
    EXPECT_NE(before.a1, after.a1);
    EqBand expected = after;
    designBand(expected, 48000.0f);
    EXPECT_EQ(expected.a1, after.a1);
}
