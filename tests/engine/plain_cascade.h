// The cascade written the simplest way: band after band, one loop over the samples with the
// left and then the right channel in it. The exactness tests compare the engine against it
// and the benchmarks measure the engine against it, so it shares no code with the engine.
#pragma once

#include <cstdint>

#include "engine/eq_band.h"
#include "engine/tarvic_program.h"

namespace plain {

// One output sample: the sum in this order in double, one division, one rounding to single.
inline float filterSample(const EqBand& band, ChannelHistory& h, float in) {
    h.x = in;
    const double sum = double(band.b1) * h.x1 + double(band.b0) * h.x + double(band.b2) * h.x2 -
                       double(band.a1) * h.y1 - double(band.a2) * h.y2;
    h.y = static_cast<float>(sum / double(band.a0));
    h.x2 = h.x1;
    h.x1 = h.x;
    h.y2 = h.y1;
    h.y1 = h.y;
    return h.y;
}

// Filters both channels of a block in place through one band. The history is held in locals
// while the loop runs, so that stores to the samples cannot alias it.
inline void filterBand(EqBand& band, float* left, float* right, int32_t frames) {
    ChannelHistory l = band.left, r = band.right;
    for (int32_t i = 0; i < frames; ++i) {
        left[i] = filterSample(band, l, left[i]);
        right[i] = filterSample(band, r, right[i]);
    }
    band.left = l;
    band.right = r;
}

// All ten bands in series; `skip` tells which bands to leave out (none when null).
template <typename Skip>
inline void filterCascade(EqBand* bands, float* left, float* right, int32_t frames, Skip skip) {
    for (int b = 0; b < kBandCount; ++b)
        if (!skip(bands[b])) filterBand(bands[b], left, right, frames);
}

inline void filterCascade(EqBand* bands, float* left, float* right, int32_t frames) {
    filterCascade(bands, left, right, frames, [](const EqBand&) { return false; });
}

} // namespace plain
