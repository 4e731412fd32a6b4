// The record as a host reaches it: the types of its functions, its fields read by byte offset,
// and the least a host callback must answer. For the tests and benchmarks that load the built
// plug-in and see nothing of its own headers.
#pragma once

#include <cstdint>
#include <cstring>

#include "tests/support/interface_numbers.h"

namespace wire {

using Callback = intptr_t (*)(void*, int32_t, int32_t, intptr_t, void*, float);
using Entry = void* (*)(Callback);
using Dispatch = intptr_t (*)(void*, int32_t, int32_t, intptr_t, void*, float);
using Process = void (*)(void*, float**, float**, int32_t);
using ProcessDouble = void (*)(void*, double**, double**, int32_t);
using SetParameter = void (*)(void*, int32_t, float);
using GetParameter = float (*)(void*, int32_t);

template <typename T> T field(const void* record, size_t offset) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(record) + offset, sizeof value);
    return value;
}

// Answers the version request with the interface's version, and everything else with 0.
inline intptr_t answerVersionOnly(void*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == request::kVersion ? kInterfaceVersion : 0;
}

} // namespace wire
