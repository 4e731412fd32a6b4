// The tags of the editor's controls: a slider's or knob's tag is its parameter's index, a value
// field's tag that index plus kFieldTagOffset.
#pragma once

#include <cstdint>

#include "engine/parameter_converter.h"

constexpr int32_t kFieldTagOffset = 30;

constexpr bool isFieldTag(int32_t tag) {
    return tag >= kFieldTagOffset && tag < kFieldTagOffset + kParameterCount;
}
