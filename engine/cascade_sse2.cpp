// The cascade on the x86-64 baseline: two lanes, one band's two channels per vector.
#include "engine/cascade_kernels.h"
#include "engine/lanes_sse2.h"
#include "engine/skewed_cascade.h"

namespace {
// Shorter blocks go band after band, the two channels of each sample together: the skewed
// cascade's steps for them, written out for each length, would add some 350 KB of code for the
// processors that lack even AVX2.
constexpr int32_t kSkewedMinFrames = SkewedCascade<Sse2Lanes>::kLongBlock;
} // namespace

void cascadeSse2(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
    if (frames < kSkewedMinFrames) {
        for (int b = 0; b < kBandCount; ++b) {
            filterStereo(bands[b], left, right, frames);
            if (mirror) copyHistory(mirror[b], bands[b]);
        }
        return;
    }
    SkewedCascade<Sse2Lanes>::run(bands, left, right, frames, mirror);
}
