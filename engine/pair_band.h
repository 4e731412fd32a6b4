// One band with its two channels in one pair of double lanes: the step of the short blocks'
// cascade and of the skewed cascade's first and last steps. Compiled into a kernel's file with
// its machine flags, so everything here has internal linkage.
#pragma once

#include <emmintrin.h>

#include "engine/band_pairs.h"
#include "engine/eq_band.h"
#include "engine/rounding_check.h"

namespace {

// Lanes: two double lanes in an __m128d with the skewed cascade's operations.
template <typename Lanes> struct PairBand {
    PairBand() = default;
    explicit PairBand(const EqBand& record) : PairBand(pairsOf(record)) {}
    explicit PairBand(const BandPairs& p)
        : b0(p.b0), b1(p.b1), b2(p.b2), a1(p.a1), a2(p.a2), a0(p.a0),
          reciprocal(_mm_div_pd(_mm_set1_pd(1.0), p.a0)), // correctly rounded, as division is
          x1(p.x1), x2(p.x2), y1(p.y1), y2(p.y2) {}

    // One sample of both channels: the plain loop's sum in its order, the quotient by a0 as
    // the product with its reciprocal unless that may round apart (rounding_check.h), and the
    // one rounding to single.
    __attribute__((always_inline)) __m128d filter(__m128d x) {
        __m128d sum = Lanes::mul(b1, x1);
        sum = Lanes::mulAdd(b0, x, sum);
        sum = Lanes::mulAdd(b2, x2, sum);
        sum = Lanes::negMulAdd(a1, y1, sum);
        sum = Lanes::negMulAdd(a2, y2, sum);
        __m128d quotient = Lanes::mul(sum, reciprocal);
        if (__builtin_expect(rounding_check::mayRoundApart<Lanes>(quotient), 0))
            quotient = Lanes::div(sum, a0);
        const __m128d y = _mm_cvtps_pd(_mm_cvtpd_ps(quotient));
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }

    BandPairs pairs() const { return {b0, b1, b2, a1, a2, a0, x1, x2, y1, y2}; }
    void store(EqBand& record, EqBand* mirror) const {
        storeHistory(record, mirror, x1, x2, y1, y2);
    }

    __m128d b0, b1, b2, a1, a2, a0, reciprocal;
    __m128d x1, x2, y1, y2;
};

// A frame of the block as a pair of doubles, left lane first, and back.
inline __m128d readFrame(const float* left, const float* right) {
    return _mm_cvtps_pd(_mm_unpacklo_ps(_mm_load_ss(left), _mm_load_ss(right)));
}

inline void writeFrame(__m128d pair, float* left, float* right) {
    // Every output was rounded to single: this conversion is exact.
    const __m128 singles = _mm_cvtpd_ps(pair);
    _mm_store_ss(left, singles);
    _mm_store_ss(right, _mm_shuffle_ps(singles, singles, 1));
}

} // namespace
