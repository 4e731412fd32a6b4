// Builds of the plug-in against each other and against the plain loop, in one process, for a
// few block lengths. On a shared machine two benchmark runs a minute apart can differ by more
// than the change being measured; here every build and the plain loop take turns, round after
// round, on the same processor, and each keeps its fastest round (processor time of this
// thread), which other work on the machine disturbs least.
//
//   compare_builds [--rounds N] [--frames 16,32,1024] old/tarvic.so new/tarvic.so ...
#include <CLI/CLI.hpp>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/process/bench_support.h"
#include "bench/process/plugin_instance.h"

namespace {
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

// Enough blocks per round for a few milliseconds, far above the clock's resolution.
int blocksPerRound(int32_t frames) {
    return std::max(50, 200000 / frames);
}

// Nanoseconds per frame of one round of `blocks` calls.
double timeRound(int32_t frames, const std::function<void()>& block) {
    const int blocks = blocksPerRound(frames);
    const double start = threadSeconds();
    for (int i = 0; i < blocks; ++i)
        block();
    return (threadSeconds() - start) / blocks / frames * 1e9;
}

struct Build {
    std::string path;
    std::unique_ptr<PluginInstance> plugin;
    std::unique_ptr<StereoBuffers> buffers;
    double fastest = 1e300;
};

void compareAt(int32_t frames, int rounds, std::vector<Build>& builds) {
    // The plain loop on the bands the first build designed, copying input to output first as
    // process does.
    for (Build& build : builds) {
        build.plugin = std::make_unique<PluginInstance>(build.path.c_str(), frames, kSettingsSeed);
        build.buffers = std::make_unique<StereoBuffers>(frames);
        build.fastest = 1e300;
    }
    PluginInstance::Bands bands = builds.front().plugin->currentBands();
    StereoBuffers plainBuffers(frames);
    double plainFastest = 1e300;
    for (int round = 0; round < rounds; ++round) {
        plainFastest = std::min(plainFastest, timeRound(frames, [&] {
                                    filterPlainly(bands.band, plainBuffers, frames);
                                    asm volatile("" ::: "memory");
                                }));
        for (Build& build : builds)
            build.fastest = std::min(build.fastest, timeRound(frames, [&] {
                                         build.plugin->process(build.buffers->inputs,
                                                               build.buffers->outputs, frames);
                                         asm volatile("" ::: "memory");
                                     }));
    }
    std::printf("%6d  %8.2f", frames, plainFastest);
    for (const Build& build : builds)
        std::printf("  %8.2f %6.2fx", build.fastest, plainFastest / build.fastest);
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app("Times builds of the plug-in against each other and the plain loop, taking "
                 "turns in one process; ns per stereo frame, fastest round, and plain/build.");
    int rounds = 30;
    std::vector<int32_t> lengths = {1, 8, 16, 32, 64, 1024};
    std::vector<std::string> paths;
    app.add_option("--rounds", rounds, "Rounds per block length")->check(CLI::PositiveNumber);
    app.add_option("--frames", lengths, "Block lengths")
        ->delimiter(',')
        ->allow_extra_args(false)
        ->check(CLI::Range(1, 1 << 16));
    app.add_option("libraries", paths, "Builds of tarvic.so")->required();
    CLI11_PARSE(app, argc, argv);

    std::vector<Build> builds;
    for (const std::string& path : paths)
        builds.push_back({path, nullptr, nullptr});
    std::printf("frames     plain");
    for (size_t i = 0; i < builds.size(); ++i)
        std::printf("  %8s %7s", ("build " + std::to_string(i + 1)).c_str(), "ratio");
    std::printf("\n");
    for (int32_t frames : lengths)
        compareAt(frames, rounds, builds);
    return 0;
}
