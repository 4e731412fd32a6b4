#include "editor/value_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/decimal_text.h"
#include "engine/parameter_converter.h"

namespace {

constexpr size_t kTextSize = 256;
constexpr int32_t kGainParameter = 0;
constexpr int32_t kQParameter = 10;
constexpr int32_t kFrequencyParameter = 20;

// The plain value in single precision, every step rounded as the fields have always shown it.
float plainOf(int32_t index, float value) {
    float minimum = 0.0f, maximum = 0.0f;
    TarvicConverter().getRange(index, minimum, maximum);
    const float width = maximum - minimum;
    const float offset = width * value;
    return minimum + offset;
}

// Halves go up, for negative values as for positive ones. Printed as a whole double rather than
// converted to int: a typed gain far outside the range must not overflow the conversion.
double nearestWhole(float plain) {
    return std::floor(double(plain) + 0.5);
}

float normalisedOf(int32_t index, float typed) {
    float minimum = 0.0f, maximum = 0.0f;
    TarvicConverter().getRange(index, minimum, maximum);
    const float offset = typed - minimum;
    const float width = maximum - minimum;
    return offset / width;
}

void writeWithUnit(double value, int decimals, const char* unit, char* text) {
    const size_t length = writeFixed(value, decimals, text, kTextSize);
    std::snprintf(text + length, kTextSize - length, "%s", unit);
}

bool startsWithKilo(const char* rest) {
    while (*rest == ' ' || (*rest >= '\t' && *rest <= '\r'))
        ++rest;
    return *rest == 'k' || *rest == 'K';
}

std::optional<float> typedGain(int32_t index, const char* text) {
    const char* rest = nullptr;
    const float typed = static_cast<float>(readLeadingNumber(text, &rest).value_or(0.0));
    if (!std::isfinite(typed)) return std::nullopt;
    return normalisedOf(index, typed);
}

std::optional<float> typedInRange(int32_t index, const char* text) {
    const char* rest = nullptr;
    std::optional<double> number = readLeadingNumber(text, &rest);
    if (!number) return std::nullopt;
    if (kindOf(index) == ParameterKind::Frequency && startsWithKilo(rest)) *number *= 1000.0;
    float typed = static_cast<float>(*number);
    if (!std::isfinite(typed)) return std::nullopt;
    float minimum = 0.0f, maximum = 0.0f;
    TarvicConverter().getRange(index, minimum, maximum);
    typed = std::clamp(typed, minimum, maximum);
    return normalisedOf(index, typed);
}

} // namespace

void formatGain(float value, char* text) {
    writeWithUnit(nearestWhole(plainOf(kGainParameter, value)), 0, " dB", text);
}

void formatQ(float value, char* text) {
    writeFixed(double(plainOf(kQParameter, value)), 2, text, kTextSize);
}

void formatFrequency(float value, char* text) {
    writeWithUnit(nearestWhole(plainOf(kFrequencyParameter, value)), 0, " Hz", text);
}

std::optional<float> typedToNormalised(int32_t index, const char* text) {
    if (!text || !isParameterIndex(index)) return std::nullopt;
    if (kindOf(index) == ParameterKind::Gain) return typedGain(index, text);
    return typedInRange(index, text);
}
