// Names shared by the benchmarks and the summary that relates their results.
#pragma once

#include <string>

inline const std::string kPlainName = "PlainCascade";
inline const std::string kProcessName = "PluginProcess";
inline const std::string kStepLatencyName = "BiquadStepLatency";
inline const std::string kDivisionName = "DivisionThroughput";
inline const std::string kReciprocalStepLatencyName = "ReciprocalStepLatency";
inline const std::string kPlainAutomatedName = "PlainCascadeAutomated";
inline const std::string kProcessAutomatedName = "PluginProcessAutomated";
inline const std::string kProcessHostFlushToZeroName = "PluginProcessHostFlushToZero";
inline const std::string kPlainFadedName = "PlainCascadeFaded";
inline const std::string kProcessFadedName = "PluginProcessFaded";
// Seconds per step, division or frame: the console shows them with a prefix, as in 9.8ns.
inline const std::string kPerStepCounter = "per_step";
inline const std::string kPerDivisionCounter = "per_division";
inline const std::string kPerFrameCounter = "per_frame";
// The share of the filters' history values that are subnormal after a run.
inline const std::string kSubnormalShareCounter = "subnormal_share";

inline constexpr int kBlockLengths[] = {1, 2, 4, 8, 16, 32, 64, 256, 1024, 4096};
inline constexpr int kAutomatedBlock = 32; // frames between two automated parameter changes
inline constexpr int kFadedBlock = 256;
inline constexpr double kChainsPerFrame = 20.0; // ten bands, two channels
