// The cascade on the x86-64 baseline: two lanes, one band's two channels per vector.
#include "engine/cascade_kernels.h"
#include "engine/lanes_sse2.h"
#include "engine/skewed_cascade.h"

namespace {
// Below this many frames the skewed cascade's edge steps cost more than band after band with the
// two channels of each sample together (measured against the plain loop).
constexpr int32_t kSkewedMinFrames = 8;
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
