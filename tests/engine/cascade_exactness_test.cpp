// The cascade's vector kernels reorder the work of the ten bands but none of its arithmetic:
// every output sample and every stored history value must equal, bit for bit, the plain
// band-after-band loop. Each kernel this processor can run is checked on its own, as is the
// cascade entry that picks one, for every block length up to 4096, any split of a block,
// in-place processing through the effect, subnormal input and a decay into silence.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/cascade.h"
#include "engine/cascade_kernels.h"
#include "engine/cpu_features.h"
#include "tests/engine/effect_fixture.h"
#include "tests/engine/plain_cascade.h"

namespace {

struct Runner {
    std::string name;
    CascadeKernel run; // processCascade itself, or one kernel called directly
    bool takesEmptyBlocks;
};

// The cascade entry and every kernel this processor runs.
std::vector<Runner> runners() {
    const CascadeKernel cascade = [](EqBand* bands, float* left, float* right, int32_t frames,
                                     EqBand* mirror) {
        processCascade(bands, usableBandsOf(bands), left, right, frames, mirror);
    };
    std::vector<Runner> all = {{"processCascade", cascade, true}};
    for (const CascadeKernelEntry& kernel : kCascadeKernels)
        if (cpuRuns(kernel.isa)) all.push_back({kernel.name, kernel.run, false});
    return all;
}

// A program, a stereo block and what the plain cascade makes of them.
struct Scene {
    TarvicProgram program;
    std::vector<float> left, right;
};

float uniform(std::mt19937& rng, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(rng);
}

// Ten bands with random settings inside the parameter ranges, designed at a random common rate,
// each channel left with a random history.
TarvicProgram randomProgram(std::mt19937& rng) {
    const float rates[] = {44100.0f, 48000.0f, 96000.0f};
    const float rate = rates[rng() % 3];
    TarvicProgram program;
    for (EqBand& band : program.bands) {
        band.gain = uniform(rng, -36.0f, 24.0f);
        band.q = uniform(rng, 0.5f, 20.0f);
        band.frequency = 20.0f * std::pow(1000.0f, uniform(rng, 0.0f, 1.0f));
        designBand(band, rate);
        for (ChannelHistory* h : {&band.left, &band.right}) {
            h->x = h->x1 = uniform(rng, -1.0f, 1.0f);
            h->x2 = uniform(rng, -1.0f, 1.0f);
            h->y = h->y1 = uniform(rng, -1.0f, 1.0f);
            h->y2 = uniform(rng, -1.0f, 1.0f);
        }
    }
    return program;
}

std::vector<float> randomSignal(std::mt19937& rng, size_t frames, float scale) {
    std::vector<float> signal(frames);
    for (float& v : signal)
        v = scale * uniform(rng, -1.0f, 1.0f);
    return signal;
}

Scene randomScene(std::mt19937& rng, size_t frames) {
    return {randomProgram(rng), randomSignal(rng, frames, 1.0f), randomSignal(rng, frames, 1.0f)};
}

void filterPlainly(Scene& scene) {
    plain::filterCascade(scene.program.bands, scene.left.data(), scene.right.data(),
                         int32_t(scene.left.size()),
                         [](const EqBand& band) { return !isUsableBand(band); });
}

void filterWith(const Runner& runner, Scene& scene, EqBand* mirror = nullptr) {
    runner.run(scene.program.bands, scene.left.data(), scene.right.data(),
               int32_t(scene.left.size()), mirror);
}

// Empty when both scenes hold the same bits, otherwise where they first differ.
std::string difference(const Scene& got, const Scene& want) {
    for (size_t i = 0; i < want.left.size(); ++i) {
        if (std::memcmp(&got.left[i], &want.left[i], sizeof(float)) != 0)
            return "left sample " + std::to_string(i);
        if (std::memcmp(&got.right[i], &want.right[i], sizeof(float)) != 0)
            return "right sample " + std::to_string(i);
    }
    for (int b = 0; b < kBandCount; ++b)
        if (std::memcmp(&got.program.bands[b], &want.program.bands[b], sizeof(EqBand)) != 0)
            return "band " + std::to_string(b) + " record";
    return "";
}

bool isSubnormal(float v) {
    return std::fpclassify(v) == FP_SUBNORMAL;
}

// Runs the scene through every runner in blocks of `block` frames and compares each block.
void expectExactInBlocks(Scene scene, size_t block, const char* what) {
    for (const Runner& runner : runners()) {
        Scene got = scene, want = scene;
        for (size_t at = 0; at < scene.left.size(); at += block) {
            const int32_t frames = int32_t(std::min(block, scene.left.size() - at));
            float* l = got.left.data() + at;
            float* r = got.right.data() + at;
            runner.run(got.program.bands, l, r, frames, nullptr);
            plain::filterCascade(want.program.bands, want.left.data() + at, want.right.data() + at,
                                 frames);
        }
        EXPECT_EQ("", difference(got, want)) << what << ", " << runner.name;
    }
}

} // namespace

// The plain cascade over a scene one frame at a time: what any block of the scene's first n
// frames must give, outputs and bands, for every n.
struct PlainPrefixes {
    Scene whole;                      // outputs of all frames
    std::vector<TarvicProgram> after; // after[n]: the program after the first n frames
};

PlainPrefixes plainPrefixes(const Scene& scene) {
    PlainPrefixes prefixes{scene, {scene.program}};
    Scene& whole = prefixes.whole;
    for (size_t i = 0; i < whole.left.size(); ++i) {
        plain::filterCascade(whole.program.bands, &whole.left[i], &whole.right[i], 1,
                             [](const EqBand& band) { return !isUsableBand(band); });
        prefixes.after.push_back(whole.program);
    }
    return prefixes;
}

Scene firstFrames(const Scene& scene, size_t frames, const TarvicProgram& program) {
    return {program,
            {scene.left.begin(), scene.left.begin() + frames},
            {scene.right.begin(), scene.right.begin() + frames}};
}

// Every length through the cascade entry. Each kernel takes every length up to where its start
// and end steps stop overlapping, and a turn at the longer ones, which differ only in how often
// the middle step repeats. A fresh scene for each stretch of lengths.
TEST(CascadeExactness, EveryBlockLengthMatchesThePlainCascade) {
    std::mt19937 rng(7);
    const std::vector<Runner> all = runners();
    const size_t kernels = all.size() - 1;
    const auto takesTurn = [&](size_t runner, size_t frames) {
        return runner == 0 || frames <= 64 || frames % kernels == runner - 1;
    };
    constexpr size_t kLongest = 4096, kStretch = 512;
    for (size_t first = 0; first <= kLongest; first += kStretch) {
        const size_t last = std::min(first + kStretch - 1, kLongest);
        const Scene start = randomScene(rng, last);
        const PlainPrefixes want = plainPrefixes(start);
        for (size_t frames = first; frames <= last; ++frames) {
            const Scene expected = firstFrames(want.whole, frames, want.after[frames]);
            for (size_t r = 0; r < all.size(); ++r) {
                const Runner& runner = all[r];
                if (!takesTurn(r, frames) || (frames == 0 && !runner.takesEmptyBlocks)) continue;
                Scene got = firstFrames(start, frames, start.program);
                filterWith(runner, got);
                ASSERT_EQ("", difference(got, expected))
                    << runner.name << ", " << frames << " frames";
            }
        }
    }
}

TEST(CascadeExactness, AnySplitOfABlockMatchesTheWholeBlock) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 16; ++trial) {
        Scene want = randomScene(rng, 4096);
        const Scene start = want;
        filterPlainly(want);
        for (const Runner& runner : runners()) {
            Scene got = start;
            std::vector<size_t> pieces;
            for (size_t at = 0; at < 4096;) {
                // Mostly short pieces, around and below the kernels' start-up length.
                size_t piece = rng() % 4 == 0 ? rng() % 1500 : rng() % 40;
                if (piece == 0 && !runner.takesEmptyBlocks) piece = 1;
                piece = std::min(piece, 4096 - at);
                runner.run(got.program.bands, got.left.data() + at, got.right.data() + at,
                           int32_t(piece), nullptr);
                pieces.push_back(piece);
                at += piece;
            }
            ASSERT_EQ("", difference(got, want))
                << runner.name << ", trial " << trial << ", " << pieces.size() << " pieces";
        }
    }
}

TEST(CascadeExactness, SubnormalInputKeepsEveryBit) {
    std::mt19937 rng(13);
    Scene scene = randomScene(rng, 3000);
    scene.left = randomSignal(rng, 3000, 1e-39f);  // subnormal throughout
    scene.right = randomSignal(rng, 3000, 1e-30f); // normal, filtered down to subnormal
    for (EqBand& band : scene.program.bands)
        band.left = band.right = ChannelHistory{};
    Scene plainResult = scene;
    filterPlainly(plainResult);
    size_t subnormals = 0;
    for (float v : plainResult.left)
        subnormals += isSubnormal(v);
    ASSERT_GT(subnormals, 1000u) << "the scene must keep subnormal values to be a test";
    expectExactInBlocks(scene, 3000, "one block");
    expectExactInBlocks(scene, 37, "blocks of 37");
    expectExactInBlocks(scene, 5, "blocks of 5"); // the short blocks' cascade
}

TEST(CascadeExactness, DecayIntoSilenceKeepsEveryBit) {
    std::mt19937 rng(17);
    Scene scene = randomScene(rng, 20000);
    // Short, broad bands ring out within the scene, down through the subnormal range.
    for (EqBand& band : scene.program.bands) {
        band.q = 0.7f;
        band.frequency = 2000.0f + 1000.0f * float(&band - scene.program.bands);
        designBand(band, 48000.0f);
    }
    std::fill(scene.left.begin(), scene.left.end(), 0.0f);
    std::fill(scene.right.begin(), scene.right.end(), 0.0f);
    scene.left[0] = 1.0f;
    scene.right[5] = -0.5f;
    Scene plainResult = scene;
    filterPlainly(plainResult);
    size_t subnormals = 0;
    for (float v : plainResult.left)
        subnormals += isSubnormal(v);
    ASSERT_GT(subnormals, 0u) << "the decay must pass through the subnormal range";
    expectExactInBlocks(scene, 20000, "one block");
    expectExactInBlocks(scene, 256, "blocks of 256");
    expectExactInBlocks(scene, 7, "blocks of 7"); // the short blocks' cascade
}

// Outputs beyond 2^127, up to the largest float and past it to infinity, and then the NaNs of
// infinities met: single precision's top end, where rounding a value may overflow.
TEST(CascadeExactness, HugeValuesKeepEveryBit) {
    std::mt19937 rng(19);
    for (float scale : {1.6e38f, 3.4e38f}) {
        Scene scene = randomScene(rng, 600);
        scene.left = randomSignal(rng, 600, scale);
        scene.right = randomSignal(rng, 600, scale / 3);
        Scene plainResult = scene;
        filterPlainly(plainResult);
        size_t beyond = 0;
        for (float v : plainResult.left)
            beyond += std::fabs(v) >= 0x1p127f;
        ASSERT_GT(beyond, 0u) << "the scene must reach past 2^127 to be a test";
        for (size_t block : {size_t(600), size_t(16), size_t(5), size_t(23)})
            expectExactInBlocks(scene, block, scale < 3e38f ? "huge" : "overflowing");
    }
}

// A sum just past the point halfway between the largest float and 2^128, which rounds to
// infinity, and then outputs that show what the band kept of it: fed back, a finite stand-in
// for infinity would leave the band's history finite, where infinity makes it NaN.
TEST(CascadeExactness, AnOutputRoundedToInfinityFeedsBackAsInfinity) {
    const float largest = std::numeric_limits<float>::max();
    // Early bands, whose first samples are at the block's start, and the last one.
    for (int position : {0, 1, 3, 9}) {
        Scene scene{TarvicProgram{}, std::vector<float>(40, 0.0f), std::vector<float>(40, 0.0f)};
        EqBand& band = scene.program.bands[position];
        band.a0 = band.b0 = band.b1 = 1.0f;
        band.b2 = band.a2 = 0.0f;
        band.a1 = -0x1p-20f;
        // Outputs: 2^103; then largest + 2^103 + 2^83, past halfway to 2^128; then the sum
        // largest - largest + 2^-20 times the output before.
        for (std::vector<float>* channel : {&scene.left, &scene.right}) {
            (*channel)[0] = 0x1p103f;
            (*channel)[1] = largest;
            (*channel)[2] = -largest;
        }
        Scene plainResult = scene;
        filterPlainly(plainResult);
        ASSERT_FALSE(std::isfinite(plainResult.program.bands[position].left.y1))
            << "the band must keep what is not finite";
        for (size_t block : {scene.left.size(), size_t(16), size_t(3)})
            expectExactInBlocks(scene, block, "rounded to infinity");
    }
}

namespace {
// A band and three inputs whose sum, divided by a0, lands right beside a point where rounding to
// single changes: a quotient formed any other way than by the one division would round to a
// different float there.
struct NearRoundingPoint {
    float a0, b;     // b0 = b1 = b2 = b, a power of two; a1 = a2 = 0
    float x2, x1, x; // sum = (b x1 + b x) + b x2, exact
};

// Searches near points halfway between two floats of `magnitude` (a float of the right size)
// for a sum whose product with 1 / a0 rounds to single apart from its quotient by a0.
NearRoundingPoint findNearRoundingPoint(std::mt19937& rng, float magnitude, float b) {
    for (int attempt = 0; attempt < 1000000; ++attempt) {
        const float a0 = uniform(rng, 1.0f, 2.0f);
        const float below = magnitude * uniform(rng, 1.0f, 2.0f);
        const double halfway = (double(below) + std::nextafter(below, 2.0f * below)) / 2.0;
        double sum = halfway * a0;
        for (int step = 0; step < 6; ++step, sum = std::nextafter(sum, 2.0 * sum)) {
            if (float(sum * (1.0 / a0)) == float(sum / a0)) continue;
            // Three floats whose sums are exact: the top bits, the next ones, the rest.
            const double scaled = sum / b;
            const float high = float(scaled);
            const float middle = float(scaled - high);
            const float low = float(scaled - high - middle);
            if ((double(middle) + low) + high == scaled) return {a0, b, high, middle, low};
        }
    }
    ADD_FAILURE() << "no sum near a rounding point found";
    return {};
}

// Band `position` holds the found case, whose three inputs start at frame `at` of `frames`; the
// others pass their input through exactly.
Scene nearRoundingPointScene(int position, const NearRoundingPoint& left,
                             const NearRoundingPoint& right, size_t at, size_t frames) {
    Scene scene{TarvicProgram{}, std::vector<float>(frames, 0.0f),
                std::vector<float>(frames, 0.0f)};
    EqBand& band = scene.program.bands[position];
    band.a0 = left.a0; // both channels share the band: left and right use the left's a0
    band.b0 = band.b1 = band.b2 = left.b;
    band.a1 = band.a2 = 0.0f;
    const NearRoundingPoint* cases[2] = {&left, &right};
    std::vector<float>* channels[2] = {&scene.left, &scene.right};
    for (int c = 0; c < 2; ++c) {
        (*channels[c])[at] = cases[c]->x2;
        (*channels[c])[at + 1] = cases[c]->x1;
        (*channels[c])[at + 2] = cases[c]->x;
    }
    return scene;
}
} // namespace

TEST(CascadeExactness, SumsBesideARoundingPointTakeTheTrueQuotient) {
    std::mt19937 rng(31);
    struct Range {
        const char* what;
        float magnitude, b;
    };
    const Range ranges[] = {
        {"halfway between normal floats", 1.0f, 1.0f},
        {"halfway between subnormal floats", 1e-41f, 0x1p-100f},
    };
    for (const Range& range : ranges) {
        const NearRoundingPoint found = findNearRoundingPoint(rng, range.magnitude, range.b);
        // The right channel's sum uses the same three inputs against the left's a0: still exact,
        // and a second lane of the same vector.
        for (int position = 0; position < kBandCount; ++position) {
            // At a block's start: whole, and in blocks short enough for the short blocks'
            // cascade or for edge steps only.
            Scene atStart = nearRoundingPointScene(position, found, found, 0, 40);
            for (size_t block : {atStart.left.size(), size_t(3), size_t(8), size_t(16)})
                expectExactInBlocks(atStart, block, range.what);
            // In the middle of a long block, where every band is inside it.
            expectExactInBlocks(nearRoundingPointScene(position, found, found, 30, 64), 64,
                                range.what);
        }
    }
}

// Given a mirror, every runner writes each band's history there exactly as into the bands, and
// nothing else of the mirror; the cascade entry leaves a band it does not filter alone there.
TEST(CascadeExactness, AMirrorTakesEveryFilteredBandsHistory) {
    std::mt19937 rng(37);
    for (const Runner& runner : runners()) {
        for (int frames : {1, 2, 3, 5, 8, 9, 20, 37, 300}) {
            Scene scene = randomScene(rng, size_t(frames));
            if (runner.takesEmptyBlocks) scene.program.bands[4].a0 = 0.0f; // not usable
            TarvicProgram mirror = randomProgram(rng);
            const TarvicProgram before = mirror;
            filterWith(runner, scene, mirror.bands);
            for (int b = 0; b < kBandCount; ++b) {
                const EqBand& got = mirror.bands[b];
                const EqBand& want =
                    b == 4 && runner.takesEmptyBlocks ? before.bands[b] : scene.program.bands[b];
                const std::string where = runner.name + ", " + std::to_string(frames) +
                                          " frames, band " + std::to_string(b);
                EXPECT_EQ(0, std::memcmp(&got.left, &want.left, 2 * sizeof(ChannelHistory)))
                    << where;
                EXPECT_EQ(0, std::memcmp(&got, &before.bands[b], offsetof(EqBand, left))) << where;
            }
        }
    }
}

// Only the cascade entry: the kernels take usable bands only.
TEST(CascadeExactness, UnusableBandsPassThroughBetweenExactOnes) {
    std::mt19937 rng(19);
    Scene want = randomScene(rng, 1000);
    want.program.bands[0].a0 = 0.0f;                                    // no denominator
    want.program.bands[4].b1 = std::numeric_limits<float>::quiet_NaN(); // not finite
    want.program.bands[9].a2 = 2.0f * want.program.bands[9].a0;         // unstable
    const Scene start = want;
    filterPlainly(want);
    Scene got = start;
    processCascade(got.program.bands, got.left.data(), got.right.data(), int32_t(got.left.size()));
    EXPECT_EQ("", difference(got, want));
    for (int b : {0, 4, 9})
        EXPECT_EQ(0, std::memcmp(&got.program.bands[b], &start.program.bands[b], sizeof(EqBand)))
            << "band " << b;
}

TEST_F(EffectTest, ProcessMatchesThePlainCascadeInPlaceOrNot) {
    std::mt19937 rng(23);
    effect->selectProgram(3);
    for (int32_t index = 0; index < kParameterCount; ++index)
        effect->setParameter(index, uniform(rng, 0.0f, 1.0f));
    const TarvicProgram designed = currentProgram();
    const auto inLeft = randomSignal(rng, 2048, 1.0f), inRight = randomSignal(rng, 2048, 1.0f);

    Scene want{designed, inLeft, inRight};
    filterPlainly(want);

    for (bool inPlace : {false, true}) {
        currentProgram() = designed;
        Scene got{designed, inLeft, inRight};
        std::vector<float> outLeft(2048), outRight(2048);
        float* in[2] = {got.left.data(), got.right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        effect->process(in, inPlace ? in : out, 2048);
        if (!inPlace) got.left = outLeft, got.right = outRight;
        got.program = currentProgram();
        EXPECT_EQ("", difference(got, want)) << (inPlace ? "in place" : "separate buffers");
    }
}

TEST(CascadeExactness, LeavesTheFloatingPointModeAlone) {
    std::mt19937 rng(29);
    const unsigned before = _mm_getcsr();
    for (const Runner& runner : runners()) {
        Scene scene = randomScene(rng, 500);
        filterWith(runner, scene);
    }
    const unsigned stickyFlags = 0x3F, denormalsAreZero = 0x40;
    EXPECT_EQ(before & ~stickyFlags, _mm_getcsr() & ~stickyFlags);
    EXPECT_EQ(0u, _mm_getcsr() & (_MM_FLUSH_ZERO_ON | denormalsAreZero));
}
