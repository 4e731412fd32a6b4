// Parameter settings from the command line: "Gain 3=-4.5" sets a parameter by its name and
// the plain value a host's generic editor shows; "12=0.25" sets one by index and normalised
// value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/host/plugin/effect_instance.h"

struct ParameterSetting {
    std::string text;             // as given, for messages
    std::optional<int32_t> index; // set when the key is a number
    std::string name;             // set otherwise
    double value = 0.0;           // plain for a name, normalised for an index
};

// Splits and checks the form; throws HostError for text that is not KEY=NUMBER.
ParameterSetting parseParameterSetting(const std::string& text);

// A parameter's plain range, as the effect shows it at normalised 0 and 1.
struct PlainRange {
    double minimum = 0.0;
    double maximum = 1.0;
    bool known = false; // false when the effect's value text is not a number
};

// What the tool knows of each parameter to resolve a setting.
struct ParameterInfo {
    std::string name;
    PlainRange range;
};

// Learns every parameter's name and plain range from a scratch effect of the same library,
// prepared like the working one, so the effect that does the work is not touched.
std::vector<ParameterInfo> describeParameters(const PluginLibrary& library, float sampleRate,
                                              int32_t blockSize);

// Resolves a setting to (index, normalised value). Refuses an unknown name or index, and a
// value outside the parameter's range unless forced; throws HostError.
std::pair<int32_t, float> resolveParameterSetting(const ParameterSetting& setting,
                                                  const std::vector<ParameterInfo>& parameters,
                                                  bool force);
