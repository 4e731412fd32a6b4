// Eight double lanes in AVX-512 registers, with fused multiply-add and mask registers: the
// operations the skewed cascade needs. Included only by the AVX-512 kernel's file, which is
// built for AVX-512; everything here has internal linkage.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {

struct Avx512Lanes {
    static constexpr int kLanes = 8;
    using Doubles = __m512d;
    using Singles = __m256;
    using Mask = __mmask8;

    static Doubles load(const double* p) { return _mm512_load_pd(p); }
    static void store(double* p, Doubles v) { _mm512_store_pd(p, v); }
    static Doubles broadcast(double v) { return _mm512_set1_pd(v); }

    // Lanes 6 and 7 of `lower`, then lanes 0 to 5 of `upper`.
    static Doubles shiftOneBand(Doubles lower, Doubles upper) {
        const __m512i lanes = _mm512_set_epi64(13, 12, 11, 10, 9, 8, 7, 6);
        return _mm512_permutex2var_pd(lower, lanes, upper);
    }
    // The block's sample pair, then lanes 0 to 5 of bands 0 to 3's outputs.
    static Doubles firstBandInput(__m128d pair, Doubles lowest) {
        return _mm512_mask_mov_pd(shiftOneBand(lowest, lowest), 0x03, _mm512_castpd128_pd512(pair));
    }

    static Doubles mul(Doubles a, Doubles b) { return _mm512_mul_pd(a, b); }
    static Doubles mulAdd(Doubles a, Doubles b, Doubles c) { return _mm512_fmadd_pd(a, b, c); }
    static Doubles negMulAdd(Doubles a, Doubles b, Doubles c) { return _mm512_fnmadd_pd(a, b, c); }
    static Doubles div(Doubles a, Doubles b) { return _mm512_div_pd(a, b); }

    // The zero-masked forms with every lane selected: the plain forms' header trips GCC 12's
    // uninitialised-value warning.
    static Singles toSingle(Doubles v) { return _mm512_maskz_cvtpd_ps(0xFF, v); }
    static Doubles toDouble(Singles v) { return _mm512_maskz_cvtps_pd(0xFF, v); }
    static __m128 lowSingles(Singles v) { return _mm256_castps256_ps128(v); }

    static bool anyHalfBelow(Doubles v, int64_t keep, int64_t offset, int64_t limit) {
        const __m512i bits = _mm512_castpd_si512(v);
        const __m512i halves = _mm512_add_epi32(_mm512_and_si512(bits, _mm512_set1_epi64(keep)),
                                                _mm512_set1_epi64(offset));
        return _mm512_cmpgt_epi32_mask(_mm512_set1_epi64(limit), halves) != 0;
    }

    static Doubles add(Doubles a, Doubles b) { return _mm512_add_pd(a, b); }
    static Mask atLeast(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
    static Mask equal(Doubles a, Doubles b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static Doubles select(Mask m, Doubles ifSet, Doubles ifClear) {
        return _mm512_mask_mov_pd(ifClear, m, ifSet);
    }
};

} // namespace
