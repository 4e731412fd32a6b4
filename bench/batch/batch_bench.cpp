// A batch's throughput: six 20-second stereo files through tarvic-host by the default number of
// jobs (one per processor) against one job (-j 1), side by side in each iteration, with two
// references beside them: one job held to one processor (its reading and writing threads then
// share that processor with the effect), and as many separate tools at once as there are
// processors, each on its share of the files, one job each (what the machine gives to
// independent processes). The four are made back to back in each iteration, in an order that
// rotates, each into an empty output folder. Each is timed by the wall clock and in processor
// time (user + system of the tools). The counters:
//
// - `default_jobs_ms`, `one_job_ms`, `one_processor_ms`, `separate_tools_ms`: wall-clock time
//   of the whole batch, mean over the runs;
// - `default_jobs_x_realtime`, `one_job_x_realtime`: seconds of audio processed per second;
// - `speedup`: one job's time over the default's, all runs together; `median_pair_speedup`: the
//   median of the iterations' ratios; `fastest_speedup`: the fastest run of each;
// - `speedup_over_one_processor`: one job on one processor over the default;
// - `separate_tools_over_default`: separate tools' time over the default's (1 when the jobs of
//   one tool run as well side by side as separate processes do);
// - `default_jobs_cpu_ms`, `one_job_cpu_ms`: processor time per batch, which shows what running
//   the jobs side by side costs in all;
// - `jobs`: the default number of jobs here.
//
// One job already reads and writes on two more threads, which a second processor runs beside
// the effect: over one job, more processors gain only what those threads leave of them. Over
// one job on one processor, two free processors should come close to 2.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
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

const size_t kProcessors = std::max(1u, std::thread::hardware_concurrency());

std::string inputPath(int file) {
    return kInputs + "/take" + std::to_string(file) + ".wav";
}

// Two detuned tones, a little different in every file.
void writeInput(int file) {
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
    SNDFILE* out = sf_open(inputPath(file).c_str(), SFM_WRITE, &info);
    if (!out) throw std::runtime_error("cannot write " + inputPath(file));
    sf_writef_float(out, interleaved.data(), sf_count_t(frames));
    sf_close(out);
}

struct Timing {
    double wall = 0;
    double cpu = 0;
    void add(const Timing& other) {
        wall += other.wall;
        cpu += other.cpu;
    }
};

double seconds(const timeval& time) {
    return double(time.tv_sec) + double(time.tv_usec) * 1e-6;
}

// Keeps the processes started while it lives on the first processor this one may use.
class OnOneProcessor {
  public:
    OnOneProcessor() {
        sched_getaffinity(0, sizeof saved, &saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &saved)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OnOneProcessor() { sched_setaffinity(0, sizeof saved, &saved); }

  private:
    cpu_set_t saved;
};

// One tool's command line: the inputs, an output folder of its own, the options.
std::vector<std::string> toolWords(const std::vector<std::string>& inputs, size_t tool,
                                   const std::vector<std::string>& options) {
    const std::string folder = kOutputs + "/" + std::to_string(tool) + "/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> words = {TARVIC_HOST_PATH, "--plugin", TARVIC_PLUGIN_PATH,
                                      "--quiet",        "-o",       folder};
    for (const std::string& input : inputs)
        words.insert(words.end(), {"-i", input});
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), kSettings.begin(), kSettings.end());
    return words;
}

pid_t start(std::vector<std::string> words, bool oneProcessor) {
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // A child inherits the processors it may use from this process.
    std::optional<OnOneProcessor> held;
    if (oneProcessor) held.emplace();
    pid_t child = 0;
    if (posix_spawn(&child, TARVIC_HOST_PATH, nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " TARVIC_HOST_PATH);
    return child;
}

// The tools started together, timed from the first start to the last end.
Timing runTogether(const std::vector<std::vector<std::string>>& tools, bool oneProcessor) {
    const auto begin = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (const std::vector<std::string>& words : tools)
        children.push_back(start(words, oneProcessor));
    Timing timing;
    for (pid_t child : children) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("tarvic-host failed");
        timing.cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    timing.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    return timing;
}

enum Way { kDefaultJobs, kOneJob, kOneProcessor, kSeparateTools, kWays };

Timing runBatch(Way way) {
    std::filesystem::remove_all(kOutputs);
    std::vector<std::string> all;
    for (int file = 0; file < kFiles; ++file)
        all.push_back(inputPath(file));
    switch (way) {
    case kDefaultJobs:
        return runTogether({toolWords(all, 0, {})}, false);
    case kOneJob:
        return runTogether({toolWords(all, 0, {"-j", "1"})}, false);
    case kOneProcessor:
        return runTogether({toolWords(all, 0, {"-j", "1"})}, true);
    default: {
        std::vector<std::vector<std::string>> tools;
        for (size_t tool = 0; tool < std::min<size_t>(kProcessors, kFiles); ++tool) {
            std::vector<std::string> share;
            for (size_t file = tool; file < all.size(); file += kProcessors)
                share.push_back(all[file]);
            tools.push_back(toolWords(share, tool, {"-j", "1"}));
        }
        return runTogether(tools, false);
    }
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_BatchOfSixFiles(benchmark::State& state) {
    std::filesystem::create_directories(kInputs);
    for (int file = 0; file < kFiles; ++file)
        writeInput(file);
    Timing total[kWays];
    double fastest[kWays];
    std::fill(std::begin(fastest), std::end(fastest), std::numeric_limits<double>::infinity());
    std::vector<double> pairSpeedups;
    int first = 0;
    for (auto _ : state) {
        // Rotating which goes first evens out a machine that warms up or cools down.
        Timing run[kWays];
        for (int turn = 0; turn < kWays; ++turn) {
            const Way way = Way((first + turn) % kWays);
            run[way] = runBatch(way);
            total[way].add(run[way]);
            fastest[way] = std::min(fastest[way], run[way].wall);
        }
        first = (first + 1) % kWays;
        pairSpeedups.push_back(run[kOneJob].wall / run[kDefaultJobs].wall);
        state.SetIterationTime(run[kDefaultJobs].wall);
    }
    const double runs = double(state.iterations());
    const double audioSeconds = double(kFiles) * kSeconds;
    const Timing& parallel = total[kDefaultJobs];
    state.counters["default_jobs_ms"] = parallel.wall * 1000 / runs;
    state.counters["one_job_ms"] = total[kOneJob].wall * 1000 / runs;
    state.counters["one_processor_ms"] = total[kOneProcessor].wall * 1000 / runs;
    state.counters["separate_tools_ms"] = total[kSeparateTools].wall * 1000 / runs;
    state.counters["default_jobs_x_realtime"] = audioSeconds * runs / parallel.wall;
    state.counters["one_job_x_realtime"] = audioSeconds * runs / total[kOneJob].wall;
    state.counters["speedup"] = total[kOneJob].wall / parallel.wall;
    state.counters["median_pair_speedup"] = median(pairSpeedups);
    state.counters["fastest_speedup"] = fastest[kOneJob] / fastest[kDefaultJobs];
    state.counters["speedup_over_one_processor"] = total[kOneProcessor].wall / parallel.wall;
    state.counters["separate_tools_over_default"] = total[kSeparateTools].wall / parallel.wall;
    state.counters["default_jobs_cpu_ms"] = parallel.cpu * 1000 / runs;
    state.counters["one_job_cpu_ms"] = total[kOneJob].cpu * 1000 / runs;
    state.counters["jobs"] = double(kProcessors);
    std::filesystem::remove_all(kOutputs);
}
BENCHMARK(BM_BatchOfSixFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace

BENCHMARK_MAIN();
