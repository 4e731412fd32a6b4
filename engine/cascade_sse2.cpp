// The cascade on the x86-64 baseline: two lanes, one band's two channels per vector.
#include "engine/cascade_kernels.h"
#include "engine/lanes_sse2.h"
#include "engine/skewed_cascade.h"

void cascadeSse2(EqBand* bands, float* left, float* right, int32_t frames) {
    SkewedCascade<Sse2Lanes>::run(bands, left, right, frames);
}
