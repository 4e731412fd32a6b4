// The ten-band cascade for blocks of a few frames, bit for bit the same as filtering band after
// band.
//
// For a short block the skewed cascade spends most of its time entering and leaving the block:
// of its frames + 18 steps, most have bands outside the block, whose lanes work for nothing.
// Here each band's two channels share one pair of lanes and the block length is known when
// compiling, so a diagonal order is written out step by step: no band works outside the block,
// every sample stays in a register from band to band, and each band is read just before its
// first sample and written just after its last. The processor overlaps the independent steps of
// a diagonal by itself. Band k runs one sample behind band k - 1 (the skewed cascade's two): a
// block of n frames takes n + 9 steps, each as long as a sample's way through one band, instead
// of n + 18 steps each as long as the shorter way from one output of a band to its next; for
// blocks this short the first is fewer cycles (8 frames: 10 % faster on AMD Zen 5, with either
// kernel's registers).
//
// The arithmetic per sample is the skewed cascade's (pair_band.h). Compiled into a kernel's
// file with its machine flags: internal linkage. Each kernel builds its own copy: with AVX-512's
// 32 vector registers the compiler keeps far more of the bands in registers than with 16.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <utility>

#include "engine/cascade_kernels.h"
#include "engine/eq_band.h"
#include "engine/pair_band.h"
#include "engine/tarvic_program.h"

namespace {

// Lanes: two double lanes in an __m128d with the skewed cascade's operations.
template <typename Lanes, int kFrames> class ShortCascade {
  public:
    // Filters both channels of a block of kFrames frames in place; every band must be usable.
    // Each band's history goes to `mirror` too unless that is null.
    static void run(EqBand* bands, float* left, float* right, EqBand* mirror) {
        __m128d samples[kFrames]; // left and right, as band after band leaves them
#pragma GCC unroll 64
        for (int i = 0; i < kFrames; ++i)
            samples[i] = readFrame(left + i, right + i);
        PairBand<Lanes> band[kBandCount];
        // Diagonal d holds band k's sample d - kSkew * k. Every bound below is known when
        // compiling.
#pragma GCC unroll 64
        for (int d = 0; d < kFrames + kSkew * (kBandCount - 1); ++d) {
#pragma GCC unroll 16
            for (int k = 0; k < kBandCount; ++k) {
                const int i = d - kSkew * k;
                if (i < 0 || i >= kFrames) continue;
                if (i == 0) band[k] = PairBand<Lanes>(bands[k]);
                samples[i] = band[k].filter(samples[i]);
                if (i == kFrames - 1) band[k].store(bands[k], mirror ? mirror + k : nullptr);
                if (k == kBandCount - 1) writeFrame(samples[i], left + i, right + i);
            }
        }
    }

  private:
    static constexpr int kSkew = 1;
};

template <typename Lanes, int... Frames>
constexpr auto shortCascades(std::integer_sequence<int, Frames...>) {
    using Run = void (*)(EqBand*, float*, float*, EqBand*);
    return std::array<Run, sizeof...(Frames)>{ShortCascade<Lanes, Frames + 1>::run...};
}

// Filters a block of 1 to kShortBlockFrames frames with the cascade written for its length.
template <typename Lanes>
void runShortCascade(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
    // Entry n - 1 filters blocks of n frames.
    static constexpr auto kByLength =
        shortCascades<Lanes>(std::make_integer_sequence<int, kShortBlockFrames>());
    kByLength[size_t(frames - 1)](bands, left, right, mirror);
}

} // namespace
