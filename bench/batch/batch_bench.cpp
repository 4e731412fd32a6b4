// A batch's throughput: six 20-second stereo files through tarvic-host on one job (-j 1)
// against the default number of jobs (one per processor), the two runs made back to back in
// each iteration, their order alternating. Both are timed by the wall clock and in processor
// time (user + system of the tool). The counters:
//
// - `one_job_ms`, `default_jobs_ms`: wall-clock time of a whole batch, mean over the runs;
// - `one_job_x_realtime`, `default_jobs_x_realtime`: seconds of audio processed per second;
// - `speedup`: one job's time over the default's, all runs together; `median_pair_speedup`: the
//   median of the iterations' ratios; `fastest_speedup`: the fastest run of each;
// - `one_job_cpu_ms`, `default_jobs_cpu_ms`: the tool's processor time per batch, which shows
//   what running the jobs side by side costs in all;
// - `jobs`: the default number of jobs here.
//
// On a machine with two free processors the speedup should come close to 2.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {
constexpr int kSampleRate = 44100;
constexpr int kSeconds = 20;
constexpr int kFiles = 6;

const std::string kFolder = TARVIC_BENCH_FOLDER;
const std::string kInputs = kFolder + "/inputs";
const std::string kOutputs = kFolder + "/outputs";

// A few bands away from 0 dB, as in real use.
const std::vector<std::string> kSettings = {"--set", "1=0.7",   "--set", "14=0.1",
                                            "--set", "24=0.05", "--set", "7=0.45"};

// Two detuned tones, a little different in every file.
void writeInput(const std::string& path, int file) {
    const size_t frames = size_t(kSampleRate) * kSeconds;
    std::vector<float> interleaved(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kSampleRate;
        interleaved[2 * i] = float(0.3 * std::sin(2 * M_PI * (220 + 10 * file) * t));
        interleaved[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * (331 + 7 * file) * t));
    }
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* out = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!out) throw std::runtime_error("cannot write " + path);
    sf_writef_float(out, interleaved.data(), sf_count_t(frames));
    sf_close(out);
}

void writeInputs() {
    std::filesystem::create_directories(kInputs);
    for (int file = 0; file < kFiles; ++file)
        writeInput(kInputs + "/take" + std::to_string(file) + ".wav", file);
}

struct Timing {
    double wall = 0;
    double cpu = 0;
};

double seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

// The whole batch, as a user runs it, into an empty output folder.
Timing batchRun(const std::vector<std::string>& jobs) {
    std::filesystem::remove_all(kOutputs);
    std::filesystem::create_directories(kOutputs);
    std::vector<std::string> words = {TARVIC_HOST_PATH, "--plugin", TARVIC_PLUGIN_PATH, "-i",
                                      kInputs,          "-o",       kOutputs + "/",     "--quiet"};
    words.insert(words.end(), jobs.begin(), jobs.end());
    words.insert(words.end(), kSettings.begin(), kSettings.end());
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
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("tarvic-host failed");
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_BatchOfSixFilesOneJobAgainstDefault(benchmark::State& state) {
    writeInputs();
    const std::vector<std::string> oneJob = {"-j", "1"};
    const std::vector<std::string> defaultJobs; // one per processor
    Timing one, all;
    double fastestOne = std::numeric_limits<double>::infinity(), fastestAll = fastestOne;
    std::vector<double> pairSpeedups;
    bool oneFirst = true;
    for (auto _ : state) {
        // Alternating which goes first evens out a machine that warms up or cools down.
        Timing single, parallel;
        if (oneFirst) {
            single = batchRun(oneJob);
            parallel = batchRun(defaultJobs);
        } else {
            parallel = batchRun(defaultJobs);
            single = batchRun(oneJob);
        }
        oneFirst = !oneFirst;
        one.wall += single.wall;
        one.cpu += single.cpu;
        all.wall += parallel.wall;
        all.cpu += parallel.cpu;
        fastestOne = std::min(fastestOne, single.wall);
        fastestAll = std::min(fastestAll, parallel.wall);
        pairSpeedups.push_back(single.wall / parallel.wall);
        state.SetIterationTime(parallel.wall);
    }
    const double runs = double(state.iterations());
    const double audioSeconds = double(kFiles) * kSeconds;
    state.counters["one_job_ms"] = one.wall * 1000 / runs;
    state.counters["default_jobs_ms"] = all.wall * 1000 / runs;
    state.counters["one_job_x_realtime"] = audioSeconds * runs / one.wall;
    state.counters["default_jobs_x_realtime"] = audioSeconds * runs / all.wall;
    state.counters["speedup"] = one.wall / all.wall;
    state.counters["median_pair_speedup"] = median(pairSpeedups);
    state.counters["fastest_speedup"] = fastestOne / fastestAll;
    state.counters["one_job_cpu_ms"] = one.cpu * 1000 / runs;
    state.counters["default_jobs_cpu_ms"] = all.cpu * 1000 / runs;
    state.counters["jobs"] = double(std::max(1u, std::thread::hardware_concurrency()));
    std::filesystem::remove_all(kOutputs);
}
BENCHMARK(BM_BatchOfSixFilesOneJobAgainstDefault)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
} // namespace

BENCHMARK_MAIN();
