// The texts of the value fields and the reading of what a user types into them.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/parameter_converter.h"
#include "toolkit/controls/param_display.h"

// The value-to-text functions of the value fields: each gets a normalised value and writes a
// zero-terminated text of at most 255 characters into `text`.
void formatGain(float value, char* text);      // "-12 dB"
void formatQ(float value, char* text);         // "0.71"
void formatFrequency(float value, char* text); // "2500 Hz"
// The function of the fields of `kind`.
toolkit::ValueToTextFunction valueToTextOf(ParameterKind kind);

// The normalised value that the text typed into the field of parameter `index` (0 to 29) stands
// for, or nothing when the text changes nothing.
//
// A gain is read as atof reads it (a text without a number is 0 dB) and is not limited to its
// range. A Q or a centre frequency must hold a number, which is clamped to the parameter's range
// (zero or a negative number makes no filter); a frequency may carry a "k" or "kHz" suffix.
// A number that is not finite in single precision changes nothing: the effect and the host
// would be handed an infinite or undefined parameter value.
std::optional<float> typedToNormalised(int32_t index, const char* text);
