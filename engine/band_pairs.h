// One band's values widened to double and paired by channel, left lane first: how the cascade's
// kernels read bands from their records and write the history back. Compiled into each kernel's
// file with its own machine flags, so everything here has internal linkage.
#pragma once

#include <emmintrin.h>

#include <initializer_list>

#include "engine/eq_band.h"

namespace {

// The coefficients hold the same value in both lanes; the history holds left and right.
struct BandPairs {
    __m128d b0, b1, b2, a1, a2, a0;
    __m128d x1, x2, y1, y2;
};

inline __m128 loadTwoFloats(const float* p) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
}

inline BandPairs pairsOf(const EqBand& band) {
    // a0 a1 a2 b0, then b1 b2, lie next to each other in the record; so do each channel's
    // x1 x2 and its y1 y2.
    const __m128 a = _mm_loadu_ps(&band.a0);
    const __m128d a0a1 = _mm_cvtps_pd(a), a2b0 = _mm_cvtps_pd(_mm_movehl_ps(a, a));
    const __m128d b1b2 = _mm_cvtps_pd(loadTwoFloats(&band.b1));
    const __m128 x = _mm_unpacklo_ps(loadTwoFloats(&band.left.x1), loadTwoFloats(&band.right.x1));
    const __m128 y = _mm_unpacklo_ps(loadTwoFloats(&band.left.y1), loadTwoFloats(&band.right.y1));
    BandPairs p;
    p.b0 = _mm_unpackhi_pd(a2b0, a2b0), p.b1 = _mm_unpacklo_pd(b1b2, b1b2);
    p.b2 = _mm_unpackhi_pd(b1b2, b1b2), p.a1 = _mm_unpackhi_pd(a0a1, a0a1);
    p.a2 = _mm_unpacklo_pd(a2b0, a2b0), p.a0 = _mm_unpacklo_pd(a0a1, a0a1);
    p.x1 = _mm_cvtps_pd(x), p.x2 = _mm_cvtps_pd(_mm_movehl_ps(x, x));
    p.y1 = _mm_cvtps_pd(y), p.y2 = _mm_cvtps_pd(_mm_movehl_ps(y, y));
    return p;
}

// One band's x1 x2 (or y1 y2) of both channels: left x1, right x1, left x2, right x2.
inline __m128 historyPairs(const float& left, const float& right) {
    return _mm_unpacklo_ps(loadTwoFloats(&left), loadTwoFloats(&right));
}

// Writes both channels' history, given as left x1 x2, right x1 x2 and the same for y: x = x1,
// x1, x2, y = y1, y1, y2; to `mirror` too unless it is null.
inline void storeHistory(EqBand& band, EqBand* mirror, __m128 xs, __m128 ys) {
    const __m128 left = _mm_shuffle_ps(xs, ys, _MM_SHUFFLE(0, 0, 1, 0));  // Lx1 Lx2 Ly1 Ly1
    const __m128 right = _mm_shuffle_ps(xs, ys, _MM_SHUFFLE(2, 2, 3, 2)); // Rx1 Rx2 Ry1 Ry1
    const __m128 leftFirst = _mm_shuffle_ps(left, left, _MM_SHUFFLE(2, 1, 0, 0));
    const __m128 rightFirst = _mm_shuffle_ps(right, right, _MM_SHUFFLE(2, 1, 0, 0));
    const __m128 rightYs = _mm_movehl_ps(ys, ys);
    for (EqBand* to : {&band, mirror}) {
        if (!to) continue;
        _mm_storeu_ps(&to->left.x, leftFirst);
        _mm_storel_pi(reinterpret_cast<__m64*>(&to->left.y1), ys);
        _mm_storeu_ps(&to->right.x, rightFirst);
        _mm_storel_pi(reinterpret_cast<__m64*>(&to->right.y1), rightYs);
    }
}

// The same from pairs of doubles, left lane first.
inline void storeHistory(EqBand& band, EqBand* mirror, __m128d x1, __m128d x2, __m128d y1,
                         __m128d y2) {
    // Every value was rounded to single where it was made: these conversions are exact.
    const __m128 xs = _mm_unpacklo_ps(_mm_cvtpd_ps(x1), _mm_cvtpd_ps(x2)); // Lx1 Lx2 Rx1 Rx2
    const __m128 ys = _mm_unpacklo_ps(_mm_cvtpd_ps(y1), _mm_cvtpd_ps(y2)); // Ly1 Ly2 Ry1 Ry2
    storeHistory(band, mirror, xs, ys);
}

} // namespace
