// The cascade with AVX2 and FMA: four lanes, two bands per vector, and the short blocks'
// cascade. Built with those machine flags and reached only after the processor has been checked.
#include <immintrin.h>

#include <array>
#include <utility>

#include "engine/cascade_kernels.h"
#include "engine/lanes_avx2.h"
#include "engine/short_cascade.h"
#include "engine/skewed_cascade.h"

namespace {
template <int... Frames> constexpr auto shortKernels(std::integer_sequence<int, Frames...>) {
    using Run = void (*)(EqBand*, float*, float*, EqBand*);
    return std::array<Run, sizeof...(Frames)>{ShortCascade<Fma128Lanes, Frames + 1>::run...};
}

// Entry n - 1 filters blocks of n frames.
constexpr auto kShortKernels = shortKernels(std::make_integer_sequence<int, kShortBlockFrames>());
} // namespace

void shortCascadeFma(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
    kShortKernels[frames - 1](bands, left, right, mirror);
}

void cascadeAvx2(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
    if (frames <= kShortBlockFrames) {
        shortCascadeFma(bands, left, right, frames, mirror);
        return;
    }
    SkewedCascade<Avx2Lanes>::runFrom<kShortBlockFrames + 1>(bands, left, right, frames, mirror);
    // Clear the upper register halves before any caller's SSE code runs: on many processors
    // dirty upper halves slow down every later SSE instruction of the process.
    _mm256_zeroupper();
}
