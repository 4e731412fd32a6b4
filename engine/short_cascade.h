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
// The arithmetic per sample is the skewed cascade's (see skewed_cascade.h and
// rounding_check.h). Compiled into a kernel's file with its machine flags: internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/band_pairs.h"
#include "engine/eq_band.h"
#include "engine/rounding_check.h"
#include "engine/tarvic_program.h"

namespace {

// Lanes: two double lanes in an __m128d with the skewed cascade's operations.
template <typename Lanes, int kFrames> class ShortCascade {
  public:
    // Filters both channels of a block of kFrames frames in place; every band must be usable.
    static void run(EqBand* bands, float* left, float* right) {
        __m128d samples[kFrames]; // left and right, as band after band leaves them
#pragma GCC unroll 64
        for (int i = 0; i < kFrames; ++i) {
            const __m128 pair = _mm_unpacklo_ps(_mm_load_ss(left + i), _mm_load_ss(right + i));
            samples[i] = _mm_cvtps_pd(pair);
        }
        Band band[kBandCount];
        // Diagonal d holds band k's sample d - 2k. Every bound below is known when compiling.
#pragma GCC unroll 64
        for (int d = 0; d < kFrames + kSkew * (kBandCount - 1); ++d) {
#pragma GCC unroll 16
            for (int k = 0; k < kBandCount; ++k) {
                const int i = d - kSkew * k;
                if (i < 0 || i >= kFrames) continue;
                if (i == 0) band[k] = Band(bands[k]);
                samples[i] = band[k].filter(samples[i]);
                if (i == kFrames - 1) band[k].store(bands[k]);
                if (k == kBandCount - 1) write(samples[i], left + i, right + i);
            }
        }
    }

  private:
    static constexpr int kSkew = 2;

    struct Band {
        Band() = default;
        explicit Band(const EqBand& record) {
            const BandPairs p = pairsOf(record);
            b0 = p.b0, b1 = p.b1, b2 = p.b2, a1 = p.a1, a2 = p.a2, a0 = p.a0;
            reciprocal = _mm_div_pd(_mm_set1_pd(1.0), a0); // correctly rounded, as division is
            x1 = p.x1, x2 = p.x2, y1 = p.y1, y2 = p.y2;
        }

        __attribute__((always_inline)) __m128d filter(__m128d x) {
            __m128d sum = Lanes::mul(b1, x1);
            sum = Lanes::mulAdd(b0, x, sum);
            sum = Lanes::mulAdd(b2, x2, sum);
            sum = Lanes::negMulAdd(a1, y1, sum);
            sum = Lanes::negMulAdd(a2, y2, sum);
            __m128d quotient = Lanes::mul(sum, reciprocal);
            using namespace rounding_check;
            if (__builtin_expect(Lanes::anyHalfBelow(quotient, kKeep, kOffset, kLimit), 0))
                quotient = Lanes::div(sum, a0);
            const __m128d y = _mm_cvtps_pd(_mm_cvtpd_ps(quotient)); // the one rounding to single
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }

        void store(EqBand& record) const { storeHistory(record, x1, x2, y1, y2); }

        __m128d b0, b1, b2, a1, a2, a0, reciprocal;
        __m128d x1, x2, y1, y2;
    };

    static void write(__m128d pair, float* left, float* right) {
        // Band 9's outputs were rounded to single: this conversion is exact.
        const __m128 singles = _mm_cvtpd_ps(pair);
        _mm_store_ss(left, singles);
        _mm_store_ss(right, _mm_shuffle_ps(singles, singles, 1));
    }
};

} // namespace
