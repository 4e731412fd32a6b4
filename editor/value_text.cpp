#include "editor/value_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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

// The number at the start of `text` as strtod reads it, and where it ends; nothing when the
// text does not start with a number.
std::optional<double> leadingNumber(const char* text, const char** end) {
    char* after = nullptr;
    const double number = std::strtod(text, &after);
    if (after == text) return std::nullopt;
    *end = after;
    return number;
}

bool startsWithKilo(const char* rest) {
    while (std::isspace(static_cast<unsigned char>(*rest)))
        ++rest;
    return *rest == 'k' || *rest == 'K';
}

std::optional<float> typedGain(int32_t index, const char* text) {
    const float typed = static_cast<float>(std::atof(text));
    if (!std::isfinite(typed)) return std::nullopt;
    return normalisedOf(index, typed);
}

std::optional<float> typedInRange(int32_t index, const char* text) {
    const char* rest = nullptr;
    std::optional<double> number = leadingNumber(text, &rest);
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
    std::snprintf(text, kTextSize, "%.0f dB", nearestWhole(plainOf(kGainParameter, value)));
}

void formatQ(float value, char* text) {
    std::snprintf(text, kTextSize, "%.2f", double(plainOf(kQParameter, value)));
}

void formatFrequency(float value, char* text) {
    std::snprintf(text, kTextSize, "%.0f Hz", nearestWhole(plainOf(kFrequencyParameter, value)));
}

std::optional<float> typedToNormalised(int32_t index, const char* text) {
    if (!text || !isParameterIndex(index)) return std::nullopt;
    if (kindOf(index) == ParameterKind::Gain) return typedGain(index, text);
    return typedInRange(index, text);
}
