// The plain cascade against the built plug-in's process, block length by block length, in one
// process so that both meet the same machine; and the worst block over a long run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/process/bench_names.h"
#include "bench/process/plugin_instance.h"
#include "tests/engine/plain_cascade.h"

namespace {
constexpr unsigned kSettingsSeed = 2024;

const char* pluginPath() {
    const char* path = std::getenv("TARVIC_PLUGIN");
    return path ? path : TARVIC_PLUGIN_PATH;
}

// A host's stereo buffers holding seeded noise.
struct StereoBuffers {
    explicit StereoBuffers(size_t frames)
        : inLeft(frames), inRight(frames), outLeft(frames), outRight(frames) {
        std::mt19937 rng(frames);
        std::uniform_real_distribution<float> sample(-0.5f, 0.5f);
        for (size_t i = 0; i < frames; ++i)
            inLeft[i] = sample(rng), inRight[i] = sample(rng);
    }
    std::vector<float> inLeft, inRight, outLeft, outRight;
    float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

void countFrames(benchmark::State& state, int32_t frames) {
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters[kPerFrameCounter] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The plain loop on the same bands the plug-in designed, copying input to output first as
// process does.
void PlainCascade(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    PluginInstance::Bands bands = plugin.currentBands();
    StereoBuffers buffers(frames);
    for (auto _ : state) {
        std::memcpy(buffers.outputs[0], buffers.inputs[0], sizeof(float) * frames);
        std::memcpy(buffers.outputs[1], buffers.inputs[1], sizeof(float) * frames);
        plain::filterCascade(bands.band, buffers.outputs[0], buffers.outputs[1], frames);
        benchmark::ClobberMemory();
    }
    countFrames(state, frames);
}

// The record's replacing process function, as a host calls it.
void PluginProcess(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    StereoBuffers buffers(frames);
    for (auto _ : state) {
        plugin.process(buffers.inputs, buffers.outputs, frames);
        benchmark::ClobberMemory();
    }
    countFrames(state, frames);
}

// Many consecutive blocks, each timed on its own: the worst and the 99.9th percentile block,
// in microseconds. On a shared machine the worst also holds whatever the system interrupted.
void PluginProcessWorstBlock(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    constexpr size_t kBlocksPerIteration = 20000;
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    StereoBuffers buffers(frames);
    std::vector<double> seconds;
    seconds.reserve(kBlocksPerIteration * 64);
    for (auto _ : state) {
        double total = 0.0;
        for (size_t block = 0; block < kBlocksPerIteration; ++block) {
            const auto start = std::chrono::steady_clock::now();
            plugin.process(buffers.inputs, buffers.outputs, frames);
            benchmark::ClobberMemory();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            total += took.count();
            if (seconds.size() < seconds.capacity()) seconds.push_back(took.count());
        }
        state.SetIterationTime(total);
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["blocks"] = double(seconds.size());
    state.counters["worst_us"] = seconds.back() * 1e6;
    state.counters["p99.9_us"] = seconds[seconds.size() * 999 / 1000] * 1e6;
    state.counters["median_us"] = seconds[seconds.size() / 2] * 1e6;
}

void blockLengths(benchmark::internal::Benchmark* b) {
    for (int frames : kBlockLengths)
        b->Arg(frames);
}
} // namespace

BENCHMARK(PlainCascade)->Apply(blockLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(PluginProcess)->Apply(blockLengths)->Unit(benchmark::kMicrosecond);
BENCHMARK(PluginProcessWorstBlock)
    ->Arg(256)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);
