// The times of one benchmark case's operations, each taken on its own: every sample is the
// iteration's manual time, and the median and the worst go out as counters, in seconds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

class Samples {
  public:
    explicit Samples(benchmark::State& state) : state_(state) {}
    ~Samples() {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        state_.counters["median"] = times_[times_.size() / 2];
        state_.counters["worst"] = times_.back();
    }
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;

    template <typename Operation> void time(Operation operation) {
        const auto start = std::chrono::steady_clock::now();
        operation();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state_.SetIterationTime(seconds);
        times_.push_back(seconds);
    }

  private:
    benchmark::State& state_;
    std::vector<double> times_;
};

// A case timed by its Samples, run a fixed number of times, in microseconds.
inline void registerTimedCase(const char* name, void (*run)(benchmark::State&), int iterations) {
    benchmark::RegisterBenchmark(name, run)
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMicrosecond);
}
