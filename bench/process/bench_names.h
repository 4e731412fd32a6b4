// Names shared by the benchmarks and the summary that relates their results.
#pragma once

#include <string>

inline const std::string kPlainName = "PlainCascade";
inline const std::string kProcessName = "PluginProcess";
inline const std::string kStepLatencyName = "BiquadStepLatency";
inline const std::string kDivisionName = "DivisionThroughput";
inline const std::string kReciprocalStepLatencyName = "ReciprocalStepLatency";
// Seconds per step, division or frame: the console shows them with a prefix, as in 9.8ns.
inline const std::string kPerStepCounter = "per_step";
inline const std::string kPerDivisionCounter = "per_division";
inline const std::string kPerFrameCounter = "per_frame";

inline constexpr int kBlockLengths[] = {32, 64, 256, 1024, 4096};
inline constexpr double kChainsPerFrame = 20.0; // ten bands, two channels
