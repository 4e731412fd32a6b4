// What hosts do around process, each beside its plain counterpart in the same run: automation
// that sets a parameter before every short block, an audio thread running with flush-to-zero
// and denormals-are-zero, and audio faded out into noise far below hearing, where every value
// the filters hold is subnormal.
#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/process/bench_names.h"
#include "bench/process/bench_support.h"
#include "bench/process/plugin_instance.h"
#include "engine/parameter_converter.h"

namespace {
constexpr float kSampleRate = 48000.0f; // the plug-in instance's rate

// Before each block one parameter, seven indices on from the last so that the band changes
// each time, to the next value of a seeded list.
class Automation {
  public:
    Automation() {
        std::mt19937 rng(kSettingsSeed);
        std::uniform_real_distribution<float> normalised(0.0f, 1.0f);
        for (float& v : values)
            v = normalised(rng);
    }
    void next() { block = (block + 1) % kCycle; }
    int32_t index() const { return int32_t(block * 7 % kParameterCount); }
    float value() const { return values[block % kValues]; }

  private:
    static constexpr size_t kValues = 61, kCycle = kValues * kParameterCount;
    float values[kValues];
    size_t block = 0;
};

// The plain loop with the same automation: the plain value into the band, the band designed.
void PlainCascadeAutomated(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    PluginInstance::Bands bands = plugin.currentBands();
    StereoBuffers buffers(frames);
    const TarvicConverter converter;
    Automation automation;
    for (auto _ : state) {
        const int32_t index = automation.index();
        EqBand& band = bands.band[bandOf(index)];
        band.*infoOf(kindOf(index)).setting = toPlain(converter, index, automation.value());
        designBand(band, kSampleRate);
        automation.next();
        filterPlainly(bands.band, buffers, frames);
        benchmark::ClobberMemory();
    }
    countFrames(state, frames);
}

// The record's set-parameter function before each call of its process function.
void PluginProcessAutomated(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    StereoBuffers buffers(frames);
    Automation automation;
    for (auto _ : state) {
        plugin.setParameter(automation.index(), automation.value());
        automation.next();
        plugin.process(buffers.inputs, buffers.outputs, frames);
        benchmark::ClobberMemory();
    }
    countFrames(state, frames);
}

// Process on a host thread with flush-to-zero and denormals-are-zero set, as many hosts run
// their audio thread: process sets the mode its exact arithmetic needs and gives the host's
// back, and what that costs shows against PluginProcess of the same length.
void PluginProcessHostFlushToZero(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    StereoBuffers buffers(frames);
    constexpr unsigned kDenormalsAreZero = 0x40;
    const unsigned ownMode = _mm_getcsr();
    _mm_setcsr(ownMode | _MM_FLUSH_ZERO_ON | kDenormalsAreZero);
    for (auto _ : state) {
        plugin.process(buffers.inputs, buffers.outputs, frames);
        benchmark::ClobberMemory();
    }
    _mm_setcsr(ownMode);
    countFrames(state, frames);
}

// Noise at 1e-40, below the smallest normal float: what a fade leaves as it dies away.
constexpr float kFadedLevel = 1e-40f;

double subnormalShare(const PluginInstance::Bands& bands) {
    int subnormal = 0, values = 0;
    for (const EqBand& band : bands.band)
        for (const ChannelHistory& h : {band.left, band.right})
            for (float v : {h.x1, h.x2, h.y1, h.y2})
                subnormal += std::fpclassify(v) == FP_SUBNORMAL, ++values;
    return double(subnormal) / values;
}

void PlainCascadeFaded(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    PluginInstance::Bands bands = plugin.currentBands();
    StereoBuffers buffers(frames, kFadedLevel);
    for (auto _ : state) {
        filterPlainly(bands.band, buffers, frames);
        benchmark::ClobberMemory();
    }
    countFrames(state, frames);
    state.counters[kSubnormalShareCounter] = subnormalShare(bands);
}

void PluginProcessFaded(benchmark::State& state) {
    const auto frames = int32_t(state.range(0));
    PluginInstance plugin(pluginPath(), frames, kSettingsSeed);
    StereoBuffers buffers(frames, kFadedLevel);
    for (auto _ : state) {
        plugin.process(buffers.inputs, buffers.outputs, frames);
        benchmark::ClobberMemory();
    }
    countFrames(state, frames);
    state.counters[kSubnormalShareCounter] = subnormalShare(plugin.currentBands());
}
} // namespace

BENCHMARK(PlainCascadeAutomated)->Arg(kAutomatedBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(PluginProcessAutomated)->Arg(kAutomatedBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(PluginProcessHostFlushToZero)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainCascadeFaded)->Arg(kFadedBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(PluginProcessFaded)->Arg(kFadedBlock)->Unit(benchmark::kMicrosecond);
