// What the offline host costs on top of the effect: a whole run of tarvic-host on a 60-second
// stereo file (start-up, loading the plug-in, reading, processing, writing, renaming) against
// the effect's own processing of the same audio in the same blocks, measured side by side in
// each iteration. Both are timed twice: in CPU time (user + system), which other work on a
// shared machine does not inflate, and in wall-clock time. The counters `cpu_ratio` and
// `wall_ratio` are tool over effect, over all runs; `fastest_cpu_ratio` and `fastest_wall_ratio`
// compare the fastest run of each; `median_pair_cpu_ratio` and `median_pair_wall_ratio` are the
// median of the ratios of the two runs of each iteration, made one right after the other. The aim
// is at most 1.2 by the wall clock.
//
// A second benchmark prices --spectrum: the whole tool with it against the whole tool without
// it, run back to back in each iteration; its counters are the same ratios, with over without.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/host/plugin/effect_instance.h"
#include "tools/host/plugin/plugin_library.h"

namespace {
constexpr int kSampleRate = 44100;
constexpr int kSeconds = 60;
constexpr int kBlockSize = 512;

const std::string kFolder = TARVIC_BENCH_FOLDER;
const std::string kInput = kFolder + "/sixty-seconds.wav";
const std::string kOutput = kFolder + "/sixty-seconds-eq.wav";
const std::string kSpectrum = kFolder + "/sixty-seconds-spectrum.png";

// The settings of both measurements: a few bands away from 0 dB, as in real use.
const std::vector<std::pair<int32_t, float>> kSettings = {
    {1, 0.7f}, {14, 0.1f}, {24, 0.05f}, {7, 0.45f}};

struct StereoAudio {
    std::vector<float> left, right;
};

// Two detuned tones with a little movement, so the filters see an ordinary signal.
StereoAudio makeAudio() {
    StereoAudio audio;
    const size_t frames = size_t(kSampleRate) * kSeconds;
    audio.left.resize(frames);
    audio.right.resize(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        audio.left[i] = float(0.3 * std::sin(2 * M_PI * 220 * t) * (0.8 + 0.2 * std::sin(t)));
        audio.right[i] = float(0.3 * std::sin(2 * M_PI * 331 * t));
    }
    return audio;
}

void writeInput(const StereoAudio& audio) {
    std::filesystem::create_directories(kFolder);
    std::vector<float> interleaved(audio.left.size() * 2);
    for (size_t i = 0; i < audio.left.size(); ++i) {
        interleaved[2 * i] = audio.left[i];
        interleaved[2 * i + 1] = audio.right[i];
    }
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(kInput.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + kInput);
    sf_writef_float(file, interleaved.data(), sf_count_t(audio.left.size()));
    sf_close(file);
}

struct Timing {
    double wall = 0;
    double cpu = 0;
    Timing& operator+=(const Timing& other) {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Timing fastest(const Timing& a, const Timing& b) {
    return {std::min(a.wall, b.wall), std::min(a.cpu, b.cpu)};
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

// The effect alone: loaded once, the audio already split into channels and in memory.
Timing pureProcessing(EffectInstance& effect, const StereoAudio& source) {
    StereoAudio audio = source; // processed in place
    effect.selectProgram(0);
    for (const auto& [index, value] : kSettings)
        effect.setParameter(index, value);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    for (size_t done = 0; done < audio.left.size(); done += kBlockSize) {
        const int32_t frames = int32_t(std::min<size_t>(kBlockSize, audio.left.size() - done));
        effect.process(audio.left.data() + done, audio.right.data() + done, frames);
    }
    const Timing timing{secondsSince(start), threadCpuSeconds() - cpuStart};
    benchmark::DoNotOptimize(audio.left.data());
    return timing;
}

// The whole tool, as a user runs it; its CPU time is what the kernel reports for the child.
Timing wholeToolRun(const std::vector<std::string>& more = {}) {
    std::vector<std::string> words = {
        TARVIC_HOST_PATH, "--plugin",     TARVIC_PLUGIN_PATH,        "-i", kInput, "-o", kOutput,
        "--quiet",        "--block-size", std::to_string(kBlockSize)};
    words.insert(words.end(), more.begin(), more.end());
    for (const auto& [index, value] : kSettings)
        words.insert(words.end(), {"--set", std::to_string(index) + "=" + std::to_string(value)});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, TARVIC_HOST_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " TARVIC_HOST_PATH);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const Timing timing{secondsSince(start), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("tarvic-host failed");
    return timing;
}

void BM_ToolOverSixtySecondStereoFile(benchmark::State& state) {
    const StereoAudio audio = makeAudio();
    writeInput(audio);
    PluginLibrary library(TARVIC_PLUGIN_PATH);
    EffectInstance effect(library);
    effect.prepare(kSampleRate, kBlockSize);
    Timing process, tool;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    Timing fastestProcess{kNone, kNone}, fastestTool{kNone, kNone};
    std::vector<double> pairCpuRatios, pairWallRatios;
    for (auto _ : state) {
        const Timing processed = pureProcessing(effect, audio);
        process += processed;
        fastestProcess = fastest(fastestProcess, processed);
        // Every run writes a new file, as the first one does, rather than replacing the last.
        std::filesystem::remove(kOutput);
        const Timing run = wholeToolRun();
        tool += run;
        fastestTool = fastest(fastestTool, run);
        pairCpuRatios.push_back(run.cpu / processed.cpu);
        pairWallRatios.push_back(run.wall / processed.wall);
        state.SetIterationTime(run.wall);
    }
    const double iterations = double(state.iterations());
    state.counters["effect_cpu_ms"] = process.cpu * 1000 / iterations;
    state.counters["tool_cpu_ms"] = tool.cpu * 1000 / iterations;
    state.counters["cpu_ratio"] = tool.cpu / process.cpu;
    state.counters["effect_wall_ms"] = process.wall * 1000 / iterations;
    state.counters["tool_wall_ms"] = tool.wall * 1000 / iterations;
    state.counters["wall_ratio"] = tool.wall / process.wall;
    // The fastest runs of each, which a neighbour's bursts of work disturb least.
    state.counters["fastest_cpu_ratio"] = fastestTool.cpu / fastestProcess.cpu;
    state.counters["fastest_wall_ratio"] = fastestTool.wall / fastestProcess.wall;
    // Each iteration's two runs, made back to back, see the machine in much the same state.
    state.counters["median_pair_cpu_ratio"] = median(pairCpuRatios);
    state.counters["median_pair_wall_ratio"] = median(pairWallRatios);
    std::filesystem::remove(kOutput);
}
BENCHMARK(BM_ToolOverSixtySecondStereoFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_SpectrumOnTopOfTheTool(benchmark::State& state) {
    writeInput(makeAudio());
    Timing without, with;
    std::vector<double> pairCpuRatios, pairWallRatios;
    for (auto _ : state) {
        std::filesystem::remove(kOutput);
        const Timing plain = wholeToolRun();
        without += plain;
        std::filesystem::remove(kOutput);
        std::filesystem::remove(kSpectrum);
        const Timing drawn = wholeToolRun({"--spectrum", kSpectrum});
        with += drawn;
        pairCpuRatios.push_back(drawn.cpu / plain.cpu);
        pairWallRatios.push_back(drawn.wall / plain.wall);
        state.SetIterationTime(drawn.wall);
    }
    const double iterations = double(state.iterations());
    state.counters["without_cpu_ms"] = without.cpu * 1000 / iterations;
    state.counters["with_cpu_ms"] = with.cpu * 1000 / iterations;
    state.counters["without_wall_ms"] = without.wall * 1000 / iterations;
    state.counters["with_wall_ms"] = with.wall * 1000 / iterations;
    state.counters["cpu_ratio"] = with.cpu / without.cpu;
    state.counters["wall_ratio"] = with.wall / without.wall;
    state.counters["median_pair_cpu_ratio"] = median(pairCpuRatios);
    state.counters["median_pair_wall_ratio"] = median(pairWallRatios);
    std::filesystem::remove(kOutput);
    std::filesystem::remove(kSpectrum);
}
BENCHMARK(BM_SpectrumOnTopOfTheTool)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
} // namespace

BENCHMARK_MAIN();
