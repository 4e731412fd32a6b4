// Four double lanes in AVX2 registers, with fused multiply-add: the operations the skewed
// cascade needs. Included only by the AVX2 and AVX-512 kernels' files, which are built for
// those instruction sets; everything here has internal linkage.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "engine/lanes_sse2.h"

namespace {

struct Avx2Lanes {
    static constexpr int kLanes = 4;
    using Doubles = __m256d;
    using Singles = __m128;

    static Doubles broadcast(double v) { return _mm256_set1_pd(v); }

    // Lanes 2 and 3 of `lower`, then lanes 0 and 1 of `upper`.
    static Doubles shiftOneBand(Doubles lower, Doubles upper) {
        return _mm256_permute2f128_pd(lower, upper, 0x21);
    }
    // The block's sample pair, then lanes 0 and 1 of band 0 and 1's outputs.
    static Doubles firstBandInput(__m128d pair, Doubles lowest) {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(pair), _mm256_castpd256_pd128(lowest),
                                    1);
    }

    static Doubles mul(Doubles a, Doubles b) { return _mm256_mul_pd(a, b); }
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return _mm256_fmadd_pd(a, b, c); }
    static Doubles negMulAdd(Doubles a, Doubles b, Doubles c) { return _mm256_fnmadd_pd(a, b, c); }
    static Doubles div(Doubles a, Doubles b) { return _mm256_div_pd(a, b); }

    static Singles toSingle(Doubles v) { return _mm256_cvtpd_ps(v); }
    static Doubles toDouble(Singles v) { return _mm256_cvtps_pd(v); }
    static __m128 lowSingles(Singles v) { return v; }

    // Each 32-bit half of the lanes' bits masked, offset and compared, signed, with a limit:
    // all ones where it is below (see rounding_check.h for the constants).
    using Mask = __m256i;
    static Mask halvesBelow(Doubles v, int64_t keep, int64_t offset, int64_t limit) {
        const __m256i bits = _mm256_castpd_si256(v);
        const __m256i halves = _mm256_add_epi32(_mm256_and_si256(bits, _mm256_set1_epi64x(keep)),
                                                _mm256_set1_epi64x(offset));
        return _mm256_cmpgt_epi32(_mm256_set1_epi64x(limit), halves);
    }
    // Each half masked and compared, signed, with `above`, without an offset: all ones where
    // it is greater.
    static Mask halvesAbove(Doubles v, int64_t keep, int64_t above) {
        const __m256i kept = _mm256_and_si256(_mm256_castpd_si256(v), _mm256_set1_epi64x(keep));
        return _mm256_cmpgt_epi32(kept, _mm256_set1_epi64x(above));
    }
    static Mask noLanes() { return _mm256_setzero_si256(); }
    static Mask either(Mask a, Mask b) { return _mm256_or_si256(a, b); }
    static bool any(Mask m) { return _mm256_movemask_epi8(m) != 0; }

    // Each lane rounded to the nearest single on its bits: half a unit of single precision is
    // added to the 29 bits it drops, which are then cleared, a carry going on into the
    // exponent. Exact where the single is normal and finite and the value is not halfway
    // between two singles, which would go up in magnitude (the cascade sends values near that
    // point to the division first); quicker than converting to single and back.
    static Doubles roundToSingle(Doubles v) {
        const __m256i bits = _mm256_castpd_si256(v);
        const __m256i up = _mm256_add_epi64(bits, _mm256_set1_epi64x(0x10000000));
        return _mm256_castsi256_pd(_mm256_and_si256(up, _mm256_set1_epi64x(~int64_t(0x1FFFFFFF))));
    }

    // Four floats, widened in order, and back.
    static Doubles fromSingles(__m128 v) { return _mm256_cvtps_pd(v); }
    static __m128 toSingles(Doubles v) { return _mm256_cvtpd_ps(v); }

    // Lane i from ifSet where bit i of Chosen is set, else from ifClear.
    template <int Chosen> static Doubles blend(Doubles ifSet, Doubles ifClear) {
        return _mm256_blend_pd(ifClear, ifSet, Chosen);
    }
};

// One band's two lanes in an SSE register, with fused multiply-add: what the short blocks' cascade
// needs.
struct Fma128Lanes : Sse2Lanes {
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return _mm_fmadd_pd(a, b, c); }
    static Doubles negMulAdd(Doubles a, Doubles b, Doubles c) { return _mm_fnmadd_pd(a, b, c); }
};

} // namespace
