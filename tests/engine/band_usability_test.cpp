// Settings far outside the parameter ranges must never reach the output as NaN, infinity or
// a runaway filter: such a band passes its input unchanged until it is designed again with
// usable settings. Every setting inside the ranges keeps the exact arithmetic.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/cascade.h"
#include "tests/engine/effect_fixture.h"
#include "tests/engine/plain_cascade.h"

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

bool allFinite(const std::vector<float>& samples) {
    for (float v : samples)
        if (!std::isfinite(v)) return false;
    return true;
}

// Runs a copy of `program` over the test signal and returns the left channel.
std::vector<float> render(TarvicProgram program, size_t frames = 3000) {
    auto left = testSignal(frames, 0), right = testSignal(frames, 1);
    processCascade(program.bands, left.data(), right.data(), int32_t(frames));
    return left;
}
} // namespace

TEST_F(EffectTest, UnusableBandPassesItsInputUnchanged) {
    struct Case {
        const char* what;
        int32_t index;
        float normalised;
    };
    const Case cases[] = {
        {"negative Q", 14, -1.0f},
        {"Q of exactly zero", 14, -0.5f / 19.5f},
        {"gain of millions of dB", 4, 1.0e6f},
        {"gain of 100 dB", 4, (100.0f + 36.0f) / 60.0f},
        {"NaN gain", 4, kNaN},
        {"infinite frequency", 24, kInf},
        {"NaN Q", 14, kNaN},
        {"negative frequency", 24, -0.5f},
    };
    for (const Case& c : cases) {
        effect->selectProgram(0);
        effect->setParameter(2, 0.9f);
        effect->setParameter(c.index, c.normalised);
        TarvicProgram bypassed = currentProgram();
        makePassThrough(bypassed.bands[4]);
        EXPECT_FALSE(isUsableBand(currentProgram().bands[4])) << c.what;

        auto left = testSignal(3000, 0), right = testSignal(3000, 1);
        const TarvicProgram before = currentProgram();
        processInPlace(left, right);
        EXPECT_TRUE(allFinite(left) && allFinite(right)) << c.what;
        EXPECT_TRUE(sameBits(render(bypassed), left)) << c.what;
        EXPECT_EQ(0, std::memcmp(&before.bands[4], &currentProgram().bands[4], sizeof(EqBand)))
            << c.what << ": a bypassed band keeps its state";
    }
}

TEST_F(EffectTest, UnusableBandFiltersAgainOnceDesignedWithUsableSettings) {
    effect->selectProgram(0);
    effect->setParameter(16, -2.0f); // Q far below zero
    ASSERT_FALSE(isUsableBand(currentProgram().bands[6]));
    effect->setParameter(16, 0.5f);
    effect->setParameter(6, 1.0f);
    ASSERT_TRUE(isUsableBand(currentProgram().bands[6]));
    auto left = testSignal(3000, 0), right = testSignal(3000, 1);
    const auto input = left;
    processInPlace(left, right);
    EXPECT_FALSE(sameBits(input, left));
}

TEST(BandUsability, EverySettingInsideTheRangesIsUsableAndFiltersExactly) {
    const float gains[] = {-36.0f, -0.4f, 0.0f, 24.0f};
    const float qs[] = {0.5f, 0.7071f, 20.0f};
    const float frequencies[] = {20.0f, 1000.0f, 15000.0f, 20000.0f};
    for (float rate : {44100.0f, 48000.0f, 96000.0f, 192000.0f}) {
        for (float gain : gains)
            for (float q : qs)
                for (float frequency : frequencies) {
                    EqBand band{};
                    band.gain = gain;
                    band.q = q;
                    band.frequency = frequency;
                    designBand(band, rate);
                    EXPECT_TRUE(isUsableBand(band))
                        << gain << " dB, Q " << q << ", " << frequency << " Hz at " << rate;
                }
    }
    // Beyond the ranges but of a plausible size, a band is still filtered.
    EqBand loud{};
    loud.gain = 54.0f;
    loud.q = 0.3f;
    loud.frequency = 25000.0f;
    designBand(loud, 96000.0f);
    EXPECT_TRUE(isUsableBand(loud));

    // Through the cascade, a program of in-range bands gives exactly the plain filter's output.
    TarvicProgram program;
    for (int b = 0; b < 10; ++b) {
        program.bands[b].gain = gains[b % 4];
        program.bands[b].q = qs[b % 3];
        designBand(program.bands[b], 44100.0f);
    }
    auto left = testSignal(2000, 0), right = testSignal(2000, 1);
    auto plainLeft = left, plainRight = right;
    TarvicProgram plain = program;
    plain::filterCascade(plain.bands, plainLeft.data(), plainRight.data(), 2000);
    processCascade(program.bands, left.data(), right.data(), 2000);
    EXPECT_TRUE(sameBits(plainLeft, left));
    EXPECT_TRUE(sameBits(plainRight, right));
}

TEST_F(EffectTest, ChunkWithNonFiniteSettingsNeverReachesTheOutputAsNonFinite) {
    std::vector<uint8_t> bank = bankBytes();
    auto* programs = reinterpret_cast<TarvicProgram*>(bank.data());
    programs[0].bands[1].gain = kNaN;
    programs[0].bands[3].q = -kInf;
    programs[0].bands[5].frequency = kInf;
    programs[0].bands[7].a0 = 0.0f; // redesigned on load, so this alone does nothing
    programs[3].bands[2].b0 = kNaN; // not current: carried as it is
    ASSERT_EQ(13824, effect->setChunk(bank.data(), int32_t(bank.size()), false));
    auto left = testSignal(3000, 0), right = testSignal(3000, 1);
    processInPlace(left, right);
    EXPECT_TRUE(allFinite(left) && allFinite(right));
    EXPECT_TRUE(std::isnan(program(3).bands[2].b0));
}

// Whatever non-finite value the audio brings, and wherever in a block, short or long, it comes:
// no band keeps it past the block, and the next block is finite again.
TEST_F(EffectTest, NonFiniteInputIsForgottenAfterItsBlock) {
    const float kHuge = std::numeric_limits<float>::max(); // overflows through a boosted band
    for (size_t frames : {size_t(1), size_t(3), size_t(64)}) {
        for (size_t at : {size_t(0), frames / 2, frames - 1}) {
            for (float bad : {kNaN, kInf, -kInf, kHuge}) {
                for (int channel : {0, 1}) {
                    effect->selectProgram(0);
                    effect->setParameter(3, 0.9f);
                    std::vector<float> left(frames, 0.25f), right(frames, 0.25f);
                    (channel == 0 ? left : right)[at] = bad;
                    processInPlace(left, right);
                    auto nextLeft = testSignal(500, 0), nextRight = testSignal(500, 1);
                    processInPlace(nextLeft, nextRight);
                    const std::string where = std::to_string(frames) + " frames, channel " +
                                              std::to_string(channel) + ", sample " +
                                              std::to_string(at) + ", " + std::to_string(bad);
                    EXPECT_TRUE(allFinite(nextLeft) && allFinite(nextRight)) << where;
                    for (const EqBand& band : currentProgram().bands)
                        EXPECT_TRUE(hasFiniteHistory(band)) << where;
                }
            }
        }
    }
}

// The effect keeps the usability of its current program's bands as it designs them; whatever
// path changed the program, each block must be filtered as a fresh check of the bands would.
TEST_F(EffectTest, KeptUsabilityFollowsEveryPathThatChangesTheProgram) {
    std::vector<uint8_t> bank = bankBytes();
    reinterpret_cast<TarvicProgram*>(bank.data())[5].bands[2].q = -1.0f;
    const std::vector<std::function<void()>> steps = {
        [&] { effect->setParameter(13, -3.0f); },             // unusable Q
        [&] { effect->selectProgram(7); },                    // all usable again
        [&] { effect->setParameter(7, kNaN); },               // unusable gain
        [&] { effect->setChunk(bank.data(), 13824, false); }, // program 7 from the bank: usable
        [&] { effect->selectProgram(5); },                    // carries the negative Q
        [&] { effect->setParameter(12, 0.3f); },              // and mends it
        [&] { effect->setChunk(bank.data(), 100, false); },   // wrong size: re-selects
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        TarvicProgram expected = currentProgram();
        auto left = testSignal(256, 0), right = testSignal(256, 1);
        auto expectedLeft = left, expectedRight = right;
        processCascade(expected.bands, expectedLeft.data(), expectedRight.data(), 256);
        processInPlace(left, right);
        EXPECT_TRUE(sameBits(expectedLeft, left)) << "after step " << i;
        EXPECT_TRUE(sameBits(expectedRight, right)) << "after step " << i;
    }
}
