/*
 * Extends the console reporter. As runs arrive, it records the adjusted processor time in
 * nanoseconds, the counters and the fastest single repetition, each keyed by benchmark name with
 * its argument. At the end it prints the plain/process ratios per block length, the host-situation
 * ratios and the machine bound, then lets the console finish. Lookups yield 0 for an absent run,
 * and rows or tables missing a value are skipped.
 */
#include "bench/process/summary_reporter.h"

#include <algorithm>
#include <cstdio>

#include "bench/process/bench_names.h"

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        std::string key = run.run_name.function_name;
        // Keys look like PluginProcess/32, the form that perFrame and printRatios build to find
        // them.
        if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
        // Processor time: on a shared machine it leaves out the time other processes took.
        const double scale = benchmark::GetTimeUnitMultiplier(run.time_unit);
        // The multiplier is, for instance, 1e6 for microseconds, so 12.5 µs divided by it and
        // times 1e9 becomes 12500 ns.
        const double time = run.GetAdjustedCPUTime() / scale * 1e9;
        if (run.run_type == Run::RT_Iteration) {
            const auto known = fastest.find(key);
            // Every repetition passes here, so with repetitions the minimum over them is kept.
            fastest[key] = known == fastest.end() ? time : std::min(known->second, time);
        }
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Aggregates other than the median, such as mean and standard deviation, are dropped.
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        // A single run counts only when there are no repetitions to take the median of.
        if (!median && run.repetitions > 1) continue;
        // Either a case's median aggregate or its single run lands here; a key seen again replaces
        // the earlier time and counters.
        nanoseconds[key] = time;
        for (const auto& [name, counter] : run.counters)
            counters[key][name] = counter.value;
    }
}

void SummaryReporter::Finalize() {
    printRatios();
    printSituations();
    printBound();
    ConsoleReporter::Finalize();
}

double SummaryReporter::perFrame(const std::string& name, int frames) const {
    const auto found = nanoseconds.find(name + "/" + std::to_string(frames));
    // The block's nanoseconds spread over its frames: 640 ns at 32 frames gives 20 ns per frame.
    return found == nanoseconds.end() ? 0.0 : found->second / frames;
}

double SummaryReporter::processPerFrame(int frames) const {
    return perFrame(kProcessName, frames);
}

double SummaryReporter::counter(const std::string& key, const std::string& name) const {
    const auto run = counters.find(key);
    if (run == counters.end()) return 0.0;
    const auto value = run->second.find(name);
    // Counters such as per_step hold seconds; scaling by 1e9 gives nanoseconds, and 0 means
    // absent.
    return value == run->second.end() ? 0.0 : value->second * 1e9;
}

void SummaryReporter::printRatios() const {
    std::printf("\n%8s %18s %18s %8s %10s\n", "frames", "plain ns/frame", "process ns/frame",
                "ratio", "fastest");
    for (int frames : kBlockLengths) {
        const std::string plainKey = kPlainName + "/" + std::to_string(frames);
        const std::string processKey = kProcessName + "/" + std::to_string(frames);
        const auto plain = nanoseconds.find(plainKey);
        const double fast = processPerFrame(frames);
        // A length is skipped unless both the plain and the process runs exist.
        if (plain == nanoseconds.end() || fast == 0.0) continue;
        const double plainPerFrame = plain->second / frames;
        std::printf("%8d %18.2f %18.2f %7.2fx", frames, plainPerFrame, fast, plainPerFrame / fast);
        // The fastest repetition of each, which other work on a shared machine disturbs least.
        const auto plainBest = fastest.find(plainKey), processBest = fastest.find(processKey);
        if (plainBest != fastest.end() && processBest != fastest.end())
            std::printf(" %9.2fx", plainBest->second / processBest->second);
        std::printf("\n");
    }
}

void SummaryReporter::printSituations() const {
    // Each line: the slower over the faster of two runs of this benchmark, as "name: ratio".
    const auto ratio = [&](const char* what, const std::string& slow, const std::string& fast,
                           int frames) {
        const double slowPerFrame = perFrame(slow, frames), fastPerFrame = perFrame(fast, frames);
        // A ratio is printed only when both runs exist at that length.
        if (slowPerFrame == 0.0 || fastPerFrame == 0.0) return;
        std::printf("%-58s %7.2fx\n", what, slowPerFrame / fastPerFrame);
    };
    std::printf("\n");
    ratio("automation, a parameter before every 32 frames: plain/process", kPlainAutomatedName,
          kProcessAutomatedName, kAutomatedBlock);
    ratio("1 frame on a host thread with FTZ and DAZ: plain/process", kPlainName,
          kProcessHostFlushToZeroName, 1);
    ratio("1 frame, cost of the host's FTZ and DAZ: with/without", kProcessHostFlushToZeroName,
          kProcessName, 1);
    ratio("faded to 1e-40, subnormal history: plain/process", kPlainFadedName, kProcessFadedName,
          kFadedBlock);
    ratio("process slowed by the subnormal history: faded/normal", kProcessFadedName, kProcessName,
          kFadedBlock);
    ratio("plain loop slowed by the subnormal history: faded/normal", kPlainFadedName, kPlainName,
          kFadedBlock);
}

void SummaryReporter::printBound() const {
    const double step = counter(kStepLatencyName, kPerStepCounter);
    const double reciprocalStep = counter(kReciprocalStepLatencyName, kPerStepCounter);
    double division = 0.0;
    for (const auto& [key, values] : counters) {
        const double perDivision = counter(key, kPerDivisionCounter);
        // Keeps the lowest per-division time among the DivisionThroughput cases. A case without
        // the counter, such as a width skipped for lack of support, reads 0 and is passed over.
        if (key.rfind(kDivisionName, 0) == 0 && perDivision > 0.0)
            division = division == 0.0 ? perDivision : std::min(division, perDivision);
    }
    if (step == 0.0 || division == 0.0) return;
    // Each stereo frame needs one step of all twenty chains. With a division per step, at best
    // the chains overlap completely, and then one step's latency or the twenty divisions set
    // the pace. Without the division (the kernels' way), one step of their own chain does.
    const double bound = std::max(step, kChainsPerFrame * division);
    std::printf("\nplain biquad step latency %.2f ns; division throughput %.2f ns per double\n",
                step, division);
    std::printf("bound per stereo frame with divisions: %.2f ns (set by %s)\n", bound,
                bound == step ? "the step latency" : "the division throughput");
    if (reciprocalStep > 0.0)
        std::printf("latency of the kernels' own step (reciprocal, no division): %.2f ns\n",
                    reciprocalStep);
    for (int frames : kBlockLengths) {
        const double fast = processPerFrame(frames);
        if (fast == 0.0) continue;
        std::printf("process at %4d frames: %6.2f ns/frame = %3.0f%% of the bound's speed", frames,
                    fast, 100.0 * bound / fast);
        if (reciprocalStep > 0.0)
            std::printf(", %3.0f%% of its own step's", 100.0 * reciprocalStep / fast);
        std::printf("\n");
    }
}
