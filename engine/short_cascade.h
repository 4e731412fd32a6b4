// The ten-band cascade for blocks of a few frames, bit for bit the same as filtering band after
// band.
//
// For a short block the skewed cascade spends most of its time entering and leaving the block:
// of its frames + 18 steps, most have bands outside the block, whose lanes work for nothing.
// Here each band's two channels share one pair of lanes and the block length is known when
// compiling, so the same diagonal order (band k two samples behind band k - 1) is written out
// step by step: no band works outside the block, every sample stays in a register from band to
// band, and each band is read just before its first sample and written just after its last.
// The processor overlaps the independent steps of a diagonal by itself.
//
// The arithmetic per sample is the skewed cascade's (pair_band.h). Compiled into a kernel's
// file with its machine flags: internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstdint>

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
        // Diagonal d holds band k's sample d - 2k. Every bound below is known when compiling.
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
    static constexpr int kSkew = 2;
};

} // namespace
