// The binary record through which a host sees the effect, and the host's callback type.
// The layout is a binary interface: it is checked field by field below for both the
// 4-byte-pointer form and the 8-byte-pointer form.
#pragma once

#include <cstddef>
#include <cstdint>

// Declared ahead because HostCallback and the function types below take a pointer to it before its
// definition.
struct EffectRecord;

// The host's function: record, request code, index, value, pointer, option.
using HostCallback = intptr_t (*)(EffectRecord* record, int32_t code, int32_t index, intptr_t value,
                                  void* ptr, float option);

using DispatchFunction = intptr_t (*)(EffectRecord* record, int32_t opcode, int32_t index,
                                      intptr_t value, void* ptr, float option);
using ProcessFunction = void (*)(EffectRecord* record, float** inputs, float** outputs,
                                 int32_t frames);
using ProcessDoubleFunction = void (*)(EffectRecord* record, double** inputs, double** outputs,
                                       int32_t frames);
using SetParameterFunction = void (*)(EffectRecord* record, int32_t index, float value);
using GetParameterFunction = float (*)(EffectRecord* record, int32_t index);

// Magic and identifiers are four characters read from the most significant byte down.
constexpr int32_t fourCharacters(char a, char b, char c, char d) {
    // Each char goes through uint8_t first, so a char with its top bit set is not sign-extended
    // across the higher bytes; e.g. ('a', 'b', 'c', 'd') gives 0x61626364, with the first
    // character in the top byte.
    return static_cast<int32_t>((uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) |
                                (uint32_t(uint8_t(c)) << 8) | uint32_t(uint8_t(d)));
}

constexpr int32_t kEffectMagic = fourCharacters('V', 's', 't', 'P');

// Each flag is a distinct single bit, so several can be OR-ed together into the record's 32-bit
// flags field; e.g. kFlagHasEditor | kFlagCanReplace is 0x11.
enum EffectFlags : int32_t {
    kFlagHasEditor = 0x01,
    kFlagCanReplace = 0x10,
    kFlagProgramChunks = 0x20,
    kFlagIsInstrument = 0x100,
    kFlagCanDoubleReplace = 0x1000,
};

// Fields keep this order and these types because the asserts below pin every offset; pointer-sized
// members change width between builds, so adding, removing or reordering anything breaks the
// checks.
struct EffectRecord {
    int32_t magic;
    // With 8-byte pointers this function pointer needs 8-byte alignment, so 4 padding bytes follow
    // magic and it sits at 8 rather than 4.
    DispatchFunction dispatcher;
    ProcessFunction processAccumulating;
    SetParameterFunction setParameter;
    GetParameterFunction getParameter;
    int32_t programCount;
    int32_t parameterCount;
    int32_t inputCount;
    int32_t outputCount;
    int32_t flags;
    // intptr_t widens with the pointer; in the 64-bit form flags ends at 60, so 4 padding bytes
    // bring this field to 64.
    intptr_t reserved1;
    intptr_t reserved2;
    int32_t initialDelay;
    int32_t legacyRealQualities;
    int32_t legacyOfflineQualities;
    // In the 64-bit form this ends at 96, which is already 8-aligned, so object follows with no
    // padding.
    float ioRatio;
    void* object;
    void* hostData;
    int32_t uniqueId;
    // In the 64-bit form this ends at 120, a multiple of 8, so processReplacing needs no padding.
    int32_t version;
    ProcessFunction processReplacing;
    ProcessDoubleFunction processDoubleReplacing;
    // A fixed 56 bytes brings the total to 88 + 56 = 144 with 4-byte pointers and to 136 + 56 =
    // 192 with 8-byte ones.
    char future[56];
};

#if UINTPTR_MAX == 0xFFFFFFFFu
// UINTPTR_MAX selects the set of checks; any other pointer width stops the build with #error.
static_assert(sizeof(EffectRecord) == 144, "32-bit record size");
static_assert(offsetof(EffectRecord, magic) == 0);
static_assert(offsetof(EffectRecord, dispatcher) == 4);
static_assert(offsetof(EffectRecord, processAccumulating) == 8);
static_assert(offsetof(EffectRecord, setParameter) == 12);
static_assert(offsetof(EffectRecord, getParameter) == 16);
static_assert(offsetof(EffectRecord, programCount) == 20);
static_assert(offsetof(EffectRecord, parameterCount) == 24);
static_assert(offsetof(EffectRecord, inputCount) == 28);
static_assert(offsetof(EffectRecord, outputCount) == 32);
static_assert(offsetof(EffectRecord, flags) == 36);
static_assert(offsetof(EffectRecord, reserved1) == 40);
static_assert(offsetof(EffectRecord, reserved2) == 44);
static_assert(offsetof(EffectRecord, initialDelay) == 48);
static_assert(offsetof(EffectRecord, legacyRealQualities) == 52);
static_assert(offsetof(EffectRecord, legacyOfflineQualities) == 56);
static_assert(offsetof(EffectRecord, ioRatio) == 60);
static_assert(offsetof(EffectRecord, object) == 64);
static_assert(offsetof(EffectRecord, hostData) == 68);
static_assert(offsetof(EffectRecord, uniqueId) == 72);
static_assert(offsetof(EffectRecord, version) == 76);
static_assert(offsetof(EffectRecord, processReplacing) == 80);
static_assert(offsetof(EffectRecord, processDoubleReplacing) == 84);
static_assert(offsetof(EffectRecord, future) == 88);
#elif UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
// The 64-bit total has no trailing padding, because future ends at 192, a multiple of 8.
static_assert(sizeof(EffectRecord) == 192, "64-bit record size");
static_assert(offsetof(EffectRecord, magic) == 0);
static_assert(offsetof(EffectRecord, dispatcher) == 8);
static_assert(offsetof(EffectRecord, processAccumulating) == 16);
static_assert(offsetof(EffectRecord, setParameter) == 24);
static_assert(offsetof(EffectRecord, getParameter) == 32);
static_assert(offsetof(EffectRecord, programCount) == 40);
static_assert(offsetof(EffectRecord, parameterCount) == 44);
static_assert(offsetof(EffectRecord, inputCount) == 48);
static_assert(offsetof(EffectRecord, outputCount) == 52);
static_assert(offsetof(EffectRecord, flags) == 56);
static_assert(offsetof(EffectRecord, reserved1) == 64);
static_assert(offsetof(EffectRecord, reserved2) == 72);
static_assert(offsetof(EffectRecord, initialDelay) == 80);
static_assert(offsetof(EffectRecord, legacyRealQualities) == 84);
static_assert(offsetof(EffectRecord, legacyOfflineQualities) == 88);
static_assert(offsetof(EffectRecord, ioRatio) == 92);
static_assert(offsetof(EffectRecord, object) == 96);
static_assert(offsetof(EffectRecord, hostData) == 104);
static_assert(offsetof(EffectRecord, uniqueId) == 112);
static_assert(offsetof(EffectRecord, version) == 116);
static_assert(offsetof(EffectRecord, processReplacing) == 120);
static_assert(offsetof(EffectRecord, processDoubleReplacing) == 128);
static_assert(offsetof(EffectRecord, future) == 136);
#else
#error "unsupported pointer width"
#endif
