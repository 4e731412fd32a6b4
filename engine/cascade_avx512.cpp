// The cascade with AVX-512: the AVX2 kernel's four lanes per vector and its short blocks'
// cascade, built for AVX-512, where the compiler has 32 vector registers instead of 16 and keeps
// the whole history in registers (and, for short blocks, most of the bands).
// Eight lanes per vector were slower on the processor measured (AMD Zen 4, which splits 512-bit
// operations in two): converting a vector to single and back takes 13 cycles there against 10,
// on the path from one output to the next. Reached only after the processor has been checked.
#include <immintrin.h>

#include "engine/cascade_kernels.h"
#include "engine/lanes_avx2.h"
#include "engine/short_cascade.h"
#include "engine/skewed_cascade.h"

void cascadeAvx512(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
    if (frames <= kShortBlockFrames) {
        runShortCascade<Fma128Lanes>(bands, left, right, frames, mirror);
        return;
    }
    SkewedCascade<Avx2Lanes>::runFrom<kShortBlockFrames + 1>(bands, left, right, frames, mirror);
    // Clear the upper register halves before any caller's SSE code runs: on many processors
    // dirty upper halves slow down every later SSE instruction of the process.
    _mm256_zeroupper();
}
