// The sample rates the tool works with, from the command line and from an input's header
// alike: a finite number of Hz in a range that covers every rate in use. A rate outside it
// (NaN, 1 Hz, 2^31 - 1 Hz) would design filters and plots that mean nothing.
#pragma once

#include <cmath>
#include <string>

constexpr double kLowestSampleRate = 1000.0;
constexpr double kHighestSampleRate = 1.0e6;

inline bool isWorkableSampleRate(double rate) {
    return std::isfinite(rate) && rate >= kLowestSampleRate && rate <= kHighestSampleRate;
}

inline std::string workableSampleRates() {
    return "rates from 1000 to 1000000 Hz are supported";
}
