/*
 * Looks up the plug-in to load, fills seeded stereo noise buffers and sets the per-frame counters.
 */
#include "bench/process/bench_support.h"

#include <cstdlib>
#include <random>

#include "bench/process/bench_names.h"

const char* pluginPath() {
    const char* path = std::getenv("TARVIC_PLUGIN");
    return path ? path : TARVIC_PLUGIN_PATH;
}

StereoBuffers::StereoBuffers(size_t frames, float level)
    : inLeft(frames), inRight(frames), outLeft(frames), outRight(frames) {
    // Seeded by the frame count, so runs of one length and level filter the same noise.
    std::mt19937 rng(static_cast<unsigned>(frames));
    std::uniform_real_distribution<float> sample(-level, level);
    for (size_t i = 0; i < frames; ++i)
        inLeft[i] = sample(rng), inRight[i] = sample(rng);
}

void countFrames(benchmark::State& state, int32_t frames) {
    state.SetItemsProcessed(state.iterations() * frames);
    // An inverted invariant rate: elapsed time over iterations times frames, in seconds per frame.
    state.counters[kPerFrameCounter] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
