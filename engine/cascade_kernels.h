// The vector kernels of the cascade, one per instruction set, and the choice among them.
#pragma once

#include <cstdint>

#include "engine/eq_band.h"

// Filters both channels in place through all ten bands, exactly as band after band would.
// Every band must be usable (see isUsableBand) and frames at least 1. When `mirror` is not
// null, each band's history is written to mirror[b] as well as to bands[b].
using CascadeKernel = void (*)(EqBand* bands, float* left, float* right, int32_t frames,
                               EqBand* mirror);

enum class InstructionSet { Sse2, Avx2, Avx512 };

struct CascadeKernelEntry {
    InstructionSet isa;
    const char* name;
    CascadeKernel run;
};

void cascadeSse2(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror);
void cascadeAvx2(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror);
void cascadeAvx512(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror);

// Every kernel, baseline first.
inline constexpr CascadeKernelEntry kCascadeKernels[] = {
    {InstructionSet::Sse2, "sse2", cascadeSse2},
    {InstructionSet::Avx2, "avx2", cascadeAvx2},
    {InstructionSet::Avx512, "avx512", cascadeAvx512},
};

// Blocks up to this many frames take the short blocks' cascade (short_cascade.h) where the
// processor has fused multiply-add.
inline constexpr int32_t kShortBlockFrames = 8;

// The kernel this process uses: the fastest one the processor runs, chosen once at load.
CascadeKernel fastestCascadeKernel();
