/*
 * Filters a stereo block through the bands in series. When every band is usable it calls the
 * vector kernel chosen once at load, and otherwise it runs each usable band in turn.
 * clearNonFiniteHistory is called after processCascade with the same block, and resets any band
 * whose history stopped being finite.
 */
#include "engine/cascade.h"

#include <cmath>

#include "engine/cascade_kernels.h"
#include "engine/cpu_features.h"

namespace {
CascadeKernel chooseFastestKernel() {
    // The last runnable entry wins, and the table lists the baseline first.
    CascadeKernel fastest = cascadeSse2;
    for (const CascadeKernelEntry& entry : kCascadeKernels)
        if (cpuRuns(entry.isa)) fastest = entry.run;
    return fastest;
}

// Chosen while the library loads, so that process never waits for the choice.
const CascadeKernel fastestKernel = chooseFastestKernel();
} // namespace

// Only bands 0 and 3 usable gives 0b1001, which is 9.
UsableBands usableBandsOf(const EqBand* bands) {
    UsableBands usable = 0;
    for (int b = 0; b < kBandCount; ++b)
        if (isUsableBand(bands[b])) usable |= 1u << b;
    return usable;
}

CascadeKernel fastestCascadeKernel() {
    return fastestKernel;
}

void processCascade(EqBand* bands, float* left, float* right, int32_t frames) {
    if (frames <= 0) return;
    processCascade(bands, usableBandsOf(bands), left, right, frames);
}

void processCascade(EqBand* bands, UsableBands usable, float* left, float* right, int32_t frames,
                    EqBand* mirror) {
    if (frames <= 0) return;
    // Vector kernels require every band to be usable.
    if (usable == kAllBandsUsable) {
        fastestKernel(bands, left, right, frames, mirror);
        return;
    }
    // Band after band, skipping the bands that are not usable.
    for (int b = 0; b < kBandCount; ++b) {
        if (!(usable & (1u << b))) continue;
        filterStereo(bands[b], left, right, frames);
        if (mirror) copyHistory(mirror[b], bands[b]);
    }
}

void clearNonFiniteHistory(EqBand* bands, const float* left, const float* right, int32_t frames,
                           EqBand* mirror) {
    // A finite last frame on both channels rules out a non-finite history, so the bands are not
    // scanned.
    if (frames <= 0 || (std::isfinite(left[frames - 1]) && std::isfinite(right[frames - 1])))
        return;
    for (int b = 0; b < kBandCount; ++b) {
        if (hasFiniteHistory(bands[b])) continue;
        bands[b].left = bands[b].right = ChannelHistory{};
        if (mirror) copyHistory(mirror[b], bands[b]);
    }
}
