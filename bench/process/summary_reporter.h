// The console report followed by the figures that only make sense side by side: the plain
// cascade against process per block length and in each host situation, and the machine's bound
// against process.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    void printRatios() const;
    void printSituations() const;
    void printBound() const;
    // Nanoseconds per frame of the run "name/frames"; 0 when it is missing.
    double perFrame(const std::string& name, int frames) const;
    double processPerFrame(int frames) const;
    // A counter's value scaled from seconds to nanoseconds; 0 when the run or counter is missing.
    double counter(const std::string& key, const std::string& name) const;

    // Nanoseconds per iteration and counters by "name/argument": the median over repetitions
    // when there are repetitions, otherwise the single run.
    std::map<std::string, double> nanoseconds;
    // Nanoseconds per iteration of the fastest repetition by "name/argument".
    std::map<std::string, double> fastest;
    std::map<std::string, std::map<std::string, double>> counters;
};
