// Two double lanes in SSE2 registers: the operations the skewed cascade needs, for the x86-64
// baseline. Included only by the SSE2 kernel's file; everything here has internal linkage.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace {

struct Sse2Lanes {
    static constexpr int kLanes = 2;
    using Doubles = __m128d;
    using Singles = __m128; // the low two of four floats hold the lanes

    static Doubles broadcast(double v) { return _mm_set1_pd(v); }

    // Band 0's input is the block's left and right sample; every other band's is the lower
    // band's output, and with two lanes the lower band is the whole lower vector.
    static Doubles firstBandInput(__m128d pair, Doubles) { return pair; }
    static Doubles shiftOneBand(Doubles lower, Doubles) { return lower; }

    // No fused multiply-add here: the products are exact, so a separate add rounds the same.
    static Doubles mul(Doubles a, Doubles b) { return _mm_mul_pd(a, b); }
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) {
        return _mm_add_pd(_mm_mul_pd(a, b), c);
    }
    static Doubles negMulAdd(Doubles a, Doubles b, Doubles c) {
        return _mm_sub_pd(c, _mm_mul_pd(a, b));
    }
    static Doubles div(Doubles a, Doubles b) { return _mm_div_pd(a, b); }

    static Singles toSingle(Doubles v) { return _mm_cvtpd_ps(v); }
    static Doubles toDouble(Singles v) { return _mm_cvtps_pd(v); }
    static __m128 lowSingles(Singles v) { return v; }

    // Each 32-bit half of the lanes' bits masked, offset and compared, signed, with a limit:
    // all ones where it is below (see rounding_check.h for the constants).
    using Mask = __m128i;
    static Mask halvesBelow(Doubles v, int64_t keep, int64_t offset, int64_t limit) {
        const __m128i bits = _mm_castpd_si128(v);
        const __m128i halves =
            _mm_add_epi32(_mm_and_si128(bits, _mm_set1_epi64x(keep)), _mm_set1_epi64x(offset));
        return _mm_cmpgt_epi32(_mm_set1_epi64x(limit), halves);
    }
    // Each half masked and compared, signed, with `above`, without an offset: all ones where
    // it is greater.
    static Mask halvesAbove(Doubles v, int64_t keep, int64_t above) {
        const __m128i kept = _mm_and_si128(_mm_castpd_si128(v), _mm_set1_epi64x(keep));
        return _mm_cmpgt_epi32(kept, _mm_set1_epi64x(above));
    }
    static Mask noLanes() { return _mm_setzero_si128(); }
    static Mask either(Mask a, Mask b) { return _mm_or_si128(a, b); }
    static bool any(Mask m) { return _mm_movemask_epi8(m) != 0; }

    // Each lane rounded to the nearest single on its bits: half a unit of single precision is
    // added to the 29 bits it drops, which are then cleared, a carry going on into the
    // exponent. Exact where the single is normal and finite and the value is not halfway
    // between two singles, which would go up in magnitude (the cascade sends values near that
    // point to the division first).
    static Doubles roundToSingle(Doubles v) {
        const __m128i up = _mm_add_epi64(_mm_castpd_si128(v), _mm_set1_epi64x(0x10000000));
        return _mm_castsi128_pd(_mm_and_si128(up, _mm_set1_epi64x(~int64_t(0x1FFFFFFF))));
    }

    // The low two of four floats, widened in order, and back into the low two.
    static Doubles fromSingles(__m128 v) { return _mm_cvtps_pd(v); }
    static __m128 toSingles(Doubles v) { return _mm_cvtpd_ps(v); }

    // Lane i from ifSet where bit i of Chosen is set, else from ifClear.
    template <int Chosen> static Doubles blend(Doubles ifSet, Doubles ifClear) {
        if constexpr (Chosen == 3) return ifSet;
        if constexpr (Chosen == 0) return ifClear;
        const __m128d set =
            _mm_castsi128_pd(_mm_set_epi64x(Chosen & 2 ? -1 : 0, Chosen & 1 ? -1 : 0));
        return _mm_or_pd(_mm_and_pd(set, ifSet), _mm_andnot_pd(set, ifClear));
    }
};

} // namespace
