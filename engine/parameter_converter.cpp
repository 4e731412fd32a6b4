#include "engine/parameter_converter.h"

void TarvicConverter::getRange(int32_t index, float& minimum, float& maximum) const {
    const ParameterKindInfo& info = infoOf(kindOf(index));
    minimum = info.minimum;
    maximum = info.maximum;
}

// The range width is rounded to single precision first and the result once more: a stored
// setting after a trip through the normalised form depends on both roundings (0 dB comes back
// as 1.5 * 2^-20 dB), and hosts see exactly these values.
float toPlain(const ParameterConverter& converter, int32_t index, float normalised) {
    float minimum = 0.0f, maximum = 0.0f;
    converter.getRange(index, minimum, maximum);
    const float width = static_cast<float>(double(maximum) - double(minimum));
    return static_cast<float>(double(minimum) + double(width) * double(normalised));
}

float toNormalised(const ParameterConverter& converter, int32_t index, float plain) {
    float minimum = 0.0f, maximum = 0.0f;
    converter.getRange(index, minimum, maximum);
    const float width = static_cast<float>(double(maximum) - double(minimum));
    return static_cast<float>((double(plain) - double(minimum)) / double(width));
}
