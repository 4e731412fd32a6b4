#include "bench/process/summary_reporter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/process/bench_names.h"

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        std::string key = run.run_name.function_name;
        if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
        // A single run counts until a median of repetitions replaces it.
        if (!median && run.repetitions > 1) continue;
        const double scale = benchmark::GetTimeUnitMultiplier(run.time_unit);
        nanoseconds[key] = run.GetAdjustedRealTime() / scale * 1e9;
        for (const auto& [name, counter] : run.counters)
            counters[key][name] = counter.value;
    }
}

void SummaryReporter::Finalize() {
    printRatios();
    printBound();
    ConsoleReporter::Finalize();
}

void SummaryReporter::printRatios() const {
    std::printf("\n%8s %18s %18s %8s\n", "frames", "plain ns/frame", "process ns/frame", "ratio");
    for (int frames : kBlockLengths) {
        const std::string arg = "/" + std::to_string(frames);
        const auto plain = nanoseconds.find(kPlainName + arg);
        const auto fast = nanoseconds.find(kProcessName + arg);
        if (plain == nanoseconds.end() || fast == nanoseconds.end()) continue;
        std::printf("%8d %18.2f %18.2f %7.2fx\n", frames, plain->second / frames,
                    fast->second / frames, plain->second / fast->second);
    }
}

void SummaryReporter::printBound() const {
    const auto latency = counters.find(kStepLatencyName);
    if (latency == counters.end()) return;
    double division = 0.0;
    for (const auto& [key, values] : counters)
        if (key.rfind(kDivisionName, 0) == 0) {
            const double perDivision = values.at(kPerDivisionCounter);
            division = division == 0.0 ? perDivision : std::min(division, perDivision);
        }
    const double step = latency->second.at(kPerStepCounter);
    // Each stereo frame needs one step of every chain: at best the twenty chains overlap
    // completely, and then either one step's latency or the twenty divisions set the pace.
    const double bound = std::max(step, kChainsPerFrame * division);
    std::printf("\nbiquad step latency %.2f ns; division throughput %.2f ns per double\n", step,
                division);
    std::printf("bound per stereo frame: %.2f ns (set by %s)\n", bound,
                bound == step ? "the step latency" : "the division throughput");
    for (int frames : kBlockLengths) {
        const auto fast = nanoseconds.find(kProcessName + "/" + std::to_string(frames));
        if (fast == nanoseconds.end()) continue;
        const double perFrame = fast->second / frames;
        std::printf("process at %4d frames: %.2f ns/frame, %.0f%% of the bound's speed\n", frames,
                    perFrame, 100.0 * bound / perFrame);
    }
}
