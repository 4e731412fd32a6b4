// The cascade with AVX2 and FMA: four lanes, two bands per vector. Built with those machine
// flags and reached only after the processor has been checked.
#include <immintrin.h>

#include "engine/cascade_kernels.h"
#include "engine/lanes_avx2.h"
#include "engine/skewed_cascade.h"

void cascadeAvx2(EqBand* bands, float* left, float* right, int32_t frames) {
    SkewedCascade<Avx2Lanes>::run(bands, left, right, frames);
    // Clear the upper register halves before any caller's SSE code runs: on many processors
    // dirty upper halves slow down every later SSE instruction of the process.
    _mm256_zeroupper();
}
