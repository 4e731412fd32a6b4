/*
 * Runs the selected benchmarks through a SummaryReporter, which prints console results and then
 * the summary tables.
 */
#include <benchmark/benchmark.h>

#include "bench/process/summary_reporter.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
