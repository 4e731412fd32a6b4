// The thirty parameters: their layout over the ten bands and their plain-value ranges.
#pragma once

#include <cstdint>

constexpr int32_t kParameterCount = 30;

enum class ParameterKind { Gain, Q, Frequency };

// Decided by thresholds, so any index below 10, negative ones included, is a gain.
constexpr ParameterKind kindOf(int32_t index) {
    return index >= 20 ? ParameterKind::Frequency
                       : (index >= 10 ? ParameterKind::Q : ParameterKind::Gain);
}

constexpr int32_t bandOf(int32_t index) {
    return index - 10 * static_cast<int32_t>(kindOf(index));
}

constexpr bool isParameterIndex(int32_t index) {
    return index >= 0 && index < kParameterCount;
}

class ParameterConverter {
  public:
    virtual ~ParameterConverter() = default;
    virtual void getRange(int32_t index, float& minimum, float& maximum) const = 0;
};

class TarvicConverter : public ParameterConverter {
  public:
    void getRange(int32_t index, float& minimum, float& maximum) const override;
};

// Linear mappings between normalised (0 to 1) and plain values; nothing is clamped.
float toPlain(const ParameterConverter& converter, int32_t index, float normalised);
float toNormalised(const ParameterConverter& converter, int32_t index, float plain);
