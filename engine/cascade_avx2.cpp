// The cascade with AVX2 and FMA: four lanes, two bands per vector, and the short blocks'
// cascade. Built with those machine flags and reached only after the processor has been checked.
#include <immintrin.h>

#include "engine/cascade_kernels.h"
#include "engine/lanes_avx2.h"
#include "engine/short_cascade.h"
#include "engine/skewed_cascade.h"

void cascadeAvx2(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
    if (frames <= kShortBlockFrames) {
        runShortCascade<Fma128Lanes>(bands, left, right, frames, mirror);
        return;
    }
    SkewedCascade<Avx2Lanes>::runFrom<kShortBlockFrames + 1>(bands, left, right, frames, mirror);
    // Clear the upper register halves before any caller's SSE code runs: on many processors
    // dirty upper halves slow down every later SSE instruction of the process.
    _mm256_zeroupper();
}
