// The plain cascade against the built plug-in's process, block length by block length, in one
// process so that both meet the same machine; and the worst block over a long run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench/process/bench_names.h"
#include "bench/process/bench_support.h"
#include "bench/process/plugin_instance.h"

namespace {
// The plain loop on the same bands the plug-in designed, copying input to output first as
// process does.
void PlainCascade(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    PluginInstance::Bands bands = plugin.currentBands();
    StereoBuffers buffers(frames);
    for (auto _ : state) {
        filterPlainly(bands.band, buffers, frames);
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

// Processor time of the calling thread: unlike the wall clock, it stops while the system runs
// other work on this processor.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Sorted block times in microseconds as counters: worst, 99.9th percentile and median.
void countBlockTimes(benchmark::State& state, std::vector<double>& seconds, const char* clock) {
    std::sort(seconds.begin(), seconds.end());
    const std::string suffix = std::string("_us_") + clock;
    state.counters["worst" + suffix] = seconds.back() * 1e6;
    state.counters["p99.9" + suffix] = seconds[seconds.size() * 999 / 1000] * 1e6;
    state.counters["median" + suffix] = seconds[seconds.size() / 2] * 1e6;
}

// Many consecutive blocks, each timed on its own by the wall clock and by the thread's
// processor time. On a shared machine the wall clock's worst also holds whatever the system
// ran in between; the processor time's worst is the block's own.
void PluginProcessWorstBlock(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    constexpr size_t kBlocksPerIteration = 20000;
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    StereoBuffers buffers(frames);
    std::vector<double> wall, processor;
    wall.reserve(kBlocksPerIteration * 64);
    processor.reserve(wall.capacity());
    for (auto _ : state) {
        double total = 0.0;
        for (size_t block = 0; block < kBlocksPerIteration; ++block) {
            const double processorStart = threadSeconds();
            const auto start = std::chrono::steady_clock::now();
            plugin.process(buffers.inputs, buffers.outputs, frames);
            benchmark::ClobberMemory();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            const double processorTook = threadSeconds() - processorStart;
            total += took.count();
            if (wall.size() < wall.capacity()) {
                wall.push_back(took.count());
                processor.push_back(processorTook);
            }
        }
        state.SetIterationTime(total);
    }
    state.counters["blocks"] = double(wall.size());
    countBlockTimes(state, wall, "wall");
    countBlockTimes(state, processor, "cpu");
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
