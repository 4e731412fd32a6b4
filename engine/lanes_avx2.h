// Four double lanes in AVX2 registers, with fused multiply-add: the operations the skewed
// cascade needs. Included only by the AVX2 kernel's file, which is built for AVX2 and FMA;
// everything here has internal linkage.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {

struct Avx2Lanes {
    static constexpr int kLanes = 4;
    using Doubles = __m256d;
    using Singles = __m128;
    using Mask = __m256d;

    static Doubles load(const double* p) { return _mm256_load_pd(p); }
    static void store(double* p, Doubles v) { _mm256_store_pd(p, v); }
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

    static bool anyHalfBelow(Doubles v, int64_t keep, int64_t offset, int64_t limit) {
        const __m256i bits = _mm256_castpd_si256(v);
        const __m256i halves = _mm256_add_epi32(_mm256_and_si256(bits, _mm256_set1_epi64x(keep)),
                                                _mm256_set1_epi64x(offset));
        const __m256i below = _mm256_cmpgt_epi32(_mm256_set1_epi64x(limit), halves);
        return _mm256_movemask_epi8(below) != 0;
    }

    static Doubles add(Doubles a, Doubles b) { return _mm256_add_pd(a, b); }
    static Mask atLeast(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static Mask equal(Doubles a, Doubles b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Doubles select(Mask m, Doubles ifSet, Doubles ifClear) {
        return _mm256_blendv_pd(ifClear, ifSet, m);
    }
};

} // namespace
