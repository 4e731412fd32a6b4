#include "engine/cascade.h"

#include "engine/cascade_kernels.h"
#include "engine/cpu_features.h"

namespace {
// Below this many frames the vector kernels' start and end steps cost more than they save.
constexpr int32_t kKernelMinFrames = 4;

CascadeKernel chooseFastestKernel() {
    CascadeKernel fastest = cascadeSse2;
    for (const CascadeKernelEntry& entry : kCascadeKernels)
        if (cpuRuns(entry.isa)) fastest = entry.run;
    return fastest;
}

// Chosen while the library loads, so that process never waits for the choice.
const CascadeKernel fastestKernel = chooseFastestKernel();
} // namespace

SoundBands soundBandsOf(const EqBand* bands) {
    SoundBands sound = 0;
    for (int b = 0; b < kBandCount; ++b)
        if (isSoundBand(bands[b])) sound |= 1u << b;
    return sound;
}

CascadeKernel fastestCascadeKernel() {
    return fastestKernel;
}

void processCascade(EqBand* bands, float* left, float* right, int32_t frames) {
    if (frames <= 0) return;
    processCascade(bands, soundBandsOf(bands), left, right, frames);
}

void processCascade(EqBand* bands, SoundBands sound, float* left, float* right, int32_t frames) {
    if (frames <= 0) return;
    if (frames >= kKernelMinFrames && sound == kAllBandsSound) {
        fastestKernel(bands, left, right, frames);
        return;
    }
    // Band after band, skipping the bands that are not sound.
    for (int b = 0; b < kBandCount; ++b) {
        EqBand& band = bands[b];
        if (!(sound & (1u << b))) continue;
        filterChannel(band, band.left, left, frames);
        filterChannel(band, band.right, right, frames);
    }
}
