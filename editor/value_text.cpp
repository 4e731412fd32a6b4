#include "editor/value_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/decimal_text.h"
#include "engine/parameter_converter.h"

namespace {

constexpr size_t kTextSize = 256;

// How the field of each kind reads what is typed into it, in the order of the parameter kinds.
struct TypedRules {
    bool anyTextIsAValue; // a text without a number is 0; the value is not kept to the range
    bool readsKilo;       // "2.5k" and "2.5 kHz" are 2500
};
constexpr TypedRules kTypedRules[kParameterKindCount] = {
    {true, false},  // gain
    {false, false}, // Q
    {false, true},  // centre frequency
};

// The plain value in single precision, every step rounded as the fields have always shown it.
float plainOf(const ParameterKindInfo& info, float value) {
    const float width = info.maximum - info.minimum;
    const float offset = width * value;
    return info.minimum + offset;
}

float normalisedOf(const ParameterKindInfo& info, float typed) {
    const float offset = typed - info.minimum;
    const float width = info.maximum - info.minimum;
    return offset / width;
}

// Halves go up, for negative values as for positive ones. Printed as a whole double rather than
// converted to int: a typed gain far outside the range must not overflow the conversion.
double nearestWhole(float plain) {
    return std::floor(double(plain) + 0.5);
}

// The kind's text: whole numbers are rounded halves up, and a unit follows after a space.
void formatKind(ParameterKind kind, float value, char* text) {
    const ParameterKindInfo& info = infoOf(kind);
    const float plain = plainOf(info, value);
    const double shown = info.textDecimals == 0 ? nearestWhole(plain) : double(plain);
    const size_t length = writeFixed(shown, info.textDecimals, text, kTextSize);
    if (*info.unit) std::snprintf(text + length, kTextSize - length, " %s", info.unit);
}

bool startsWithKilo(const char* rest) {
    while (*rest == ' ' || (*rest >= '\t' && *rest <= '\r'))
        ++rest;
    return *rest == 'k' || *rest == 'K';
}

} // namespace

void formatGain(float value, char* text) {
    formatKind(ParameterKind::Gain, value, text);
}

void formatQ(float value, char* text) {
    formatKind(ParameterKind::Q, value, text);
}

void formatFrequency(float value, char* text) {
    formatKind(ParameterKind::Frequency, value, text);
}

toolkit::ValueToTextFunction valueToTextOf(ParameterKind kind) {
    constexpr toolkit::ValueToTextFunction kFormats[kParameterKindCount] = {formatGain, formatQ,
                                                                            formatFrequency};
    return kFormats[size_t(kind)];
}

std::optional<float> typedToNormalised(int32_t index, const char* text) {
    if (!text || !isParameterIndex(index)) return std::nullopt;
    const ParameterKind kind = kindOf(index);
    const ParameterKindInfo& info = infoOf(kind);
    const TypedRules& rules = kTypedRules[size_t(kind)];
    const char* rest = nullptr;
    std::optional<double> number = readLeadingNumber(text, &rest);
    if (!number && !rules.anyTextIsAValue) return std::nullopt;
    if (number && rules.readsKilo && startsWithKilo(rest)) *number *= 1000.0;
    float typed = static_cast<float>(number.value_or(0.0));
    if (!std::isfinite(typed)) return std::nullopt;
    if (!rules.anyTextIsAValue) typed = std::clamp(typed, info.minimum, info.maximum);
    return normalisedOf(info, typed);
}
