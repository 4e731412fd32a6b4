/*
 * Turns command-line settings into the index and normalised value an effect takes.
 * parseParameterSetting splits KEY=NUMBER and treats an all-digit key as an index and any other
 * key as a name. describeParameters sets each parameter of a scratch effect to normalised 0 and 1
 * and reads the shown text, which gives the parameter's name and plain range.
 * resolveParameterSetting checks a parsed setting against that list. For a name, it maps the plain
 * value linearly onto 0 to 1. Parsing needs no effect, but resolving needs the list that
 * describeParameters returns.
 */
#include "tools/host/plugin/parameter_settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "tools/host/run/host_error.h"

namespace {
std::string trimmed(const std::string& text) {
    // The cast to unsigned char keeps std::isspace defined for bytes above 127.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    // When the text is all spaces, first reaches the end and last reaches the start, so the
    // comparison gives an empty string instead of a reversed range.
    return first < last ? std::string(first, last) : std::string();
}

// The whole text must be a finite number.
std::optional<double> numberIn(const std::string& text) {
    const std::string number = trimmed(text);
    if (number.empty()) return std::nullopt;
    char* end = nullptr;
    // Cleared first so that an ERANGE seen afterwards can only come from this strtod call.
    errno = 0;
    const double value = std::strtod(number.c_str(), &end);
    // A stray suffix leaves end short of the terminator ("3dB" stops at 'd'). ERANGE refuses
    // values outside a double's range, and isfinite refuses the "inf" and "nan" that strtod
    // accepts.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// A sign is not a digit, so "-1" or "+3" is taken as a name and never as an index.
bool isIndex(const std::string& key) {
    return !key.empty() && std::all_of(key.begin(), key.end(),
                                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The number the digits spell, leading zeros and all; one beyond any index becomes INT32_MAX,
// which no effect has.
int32_t indexIn(const std::string& digits) {
    int32_t index = 0;
    // "007" gives 7. "99999999999" overflows int32_t, so from_chars reports an error and the
    // result is INT32_MAX.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return error == std::errc() && end == digits.data() + digits.size() ? index : INT32_MAX;
}

bool sameName(const std::string& a, const std::string& b) {
    // Names must have the same length and match letter by letter, ignoring case, so "gain" matches
    // "Gain".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string number(double value) {
    char text[32];
    // %g keeps six significant digits: 20000 prints as "20000" and 0.25 as "0.25".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The first match wins when names repeat. The effect's names are trimmed here, and the parsed name
// was already trimmed.
int32_t indexOfName(const std::string& name, const std::vector<ParameterInfo>& parameters) {
    for (size_t index = 0; index < parameters.size(); ++index)
        if (sameName(trimmed(parameters[index].name), name)) return int32_t(index);
    throw HostError("unknown parameter '" + name + "' (--list shows the names)");
}

// The inverse of the effect's linear mapping: the range width is a single-precision value
// in the effect, so it is rounded the same way here to land on the same plain value.
float normalisedFrom(double plain, const PlainRange& range) {
    // For example, a range of 0 to 0.1 uses the float nearest 0.1 as its width, which matches what
    // the effect divides by.
    const double width = static_cast<float>(range.maximum - range.minimum);
    // Range -24 to 24 with plain -4.5 gives (-4.5 + 24) / 48 = 0.40625.
    return static_cast<float>((plain - range.minimum) / width);
}
} // namespace

ParameterSetting parseParameterSetting(const std::string& text) {
    // Only the first '=' splits the text, so "A=B=3" has key "A" and the value "B=3", which is
    // then refused as not a number.
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        throw HostError("setting '" + text + "' is not NAME=VALUE or INDEX=VALUE");
    ParameterSetting setting;
    setting.text = text;
    const std::string key = trimmed(text.substr(0, equals));
    // Both parts are parsed before either is checked, so an empty key is reported ahead of a bad
    // number.
    const std::optional<double> value = numberIn(text.substr(equals + 1));
    if (key.empty()) throw HostError("setting '" + text + "' names no parameter");
    if (!value) throw HostError("setting '" + text + "' has no number after '='");
    setting.value = *value;
    if (isIndex(key)) {
        setting.index = indexIn(key);
    } else {
        setting.name = key;
    }
    return setting;
}

std::vector<ParameterInfo> describeParameters(const PluginLibrary& library, float sampleRate,
                                              int32_t blockSize) {
    // A separate instance, destroyed on return. The probes below leave every one of its parameters
    // at 1.
    EffectInstance scratch(library);
    scratch.prepare(sampleRate, blockSize);
    std::vector<ParameterInfo> parameters(scratch.parameterCount());
    for (int32_t index = 0; index < scratch.parameterCount(); ++index) {
        ParameterInfo& info = parameters[index];
        info.name = scratch.parameterName(index);
        scratch.setParameter(index, 0.0f);
        const std::optional<double> minimum = numberIn(scratch.parameterText(index));
        scratch.setParameter(index, 1.0f);
        const std::optional<double> maximum = numberIn(scratch.parameterText(index));
        // The range is known only when both texts are numbers and rise from 0 to 1. A parameter
        // that shows 10 at 0 and 1 at 1, or that shows words, stays unknown.
        if (minimum && maximum && *minimum < *maximum) info.range = {*minimum, *maximum, true};
    }
    return parameters;
}

std::pair<int32_t, float> resolveParameterSetting(const ParameterSetting& setting,
                                                  const std::vector<ParameterInfo>& parameters,
                                                  bool force) {
    if (setting.index) {
        const int32_t index = *setting.index;
        if (index < 0 || index >= int32_t(parameters.size()))
            throw HostError("setting '" + setting.text + "': there is no parameter " +
                            std::to_string(index) + " (0 to " +
                            std::to_string(parameters.size() - 1) + ")");
        // An index takes a normalised value, so its bounds are 0 and 1 inclusive, and forcing
        // skips the check.
        if (!force && (setting.value < 0.0 || setting.value > 1.0))
            throw HostError("setting '" + setting.text +
                            "': a normalised value lies from 0 to 1 (--force allows more)");
        return {index, static_cast<float>(setting.value)};
    }
    const int32_t index = indexOfName(setting.name, parameters);
    const PlainRange& range = parameters[index].range;
    // A name can only be mapped through a known range, so without one the setting must use an
    // index.
    if (!range.known)
        throw HostError("setting '" + setting.text + "': '" + parameters[index].name +
                        "' shows no numeric value; set it by index and normalised value");
    // Both ends are allowed. Forcing lets values outside the range through, and these map to
    // normalised values outside 0 to 1.
    if (!force && (setting.value < range.minimum || setting.value > range.maximum))
        throw HostError("setting '" + setting.text + "': '" + parameters[index].name +
                        "' ranges from " + number(range.minimum) + " to " + number(range.maximum) +
                        " (--force allows more)");
    return {index, normalisedFrom(setting.value, range)};
}
