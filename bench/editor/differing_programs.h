// Two programs that differ in every parameter, so that switching between them moves every
// control of the editor.
#pragma once

#include <cmath>

#include "host/effect_record.h"
#include "tests/support/interface_numbers.h"

// Gives program 1 a value for every parameter that differs from program 0's, then selects
// program 0 again; only through the record, as a host would.
inline void makeProgramsDiffer(EffectRecord* effect) {
    effect->dispatcher(effect, wire::op::kSetProgram, 0, 1, nullptr, 0.0f);
    for (int32_t index = 0; index < effect->parameterCount; ++index) {
        const float now = effect->getParameter(effect, index);
        effect->setParameter(effect, index, std::fmod(now + 0.37f + 0.01f * index, 1.0f));
    }
    effect->dispatcher(effect, wire::op::kSetProgram, 0, 0, nullptr, 0.0f);
}
