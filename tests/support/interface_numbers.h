// The numbers of the plug-in interface as a host uses them: dispatcher opcodes, the codes of
// the requests an effect sends to its host, the record's flags and byte offsets, and the key
// codes of the key opcodes. Written for the tests apart from the plug-in's own headers, so that
// a test can hold those headers to these numbers (tests/host/interface_numbers_test.cpp) and a
// test that sees the plug-in only through dlopen can name what it sends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wire {

// The host's version, as a host of this interface answers request::kVersion; the same number
// is what an effect answers to op::kGetInterfaceVersion.
constexpr intptr_t kInterfaceVersion = 2400;

// The answer to op::kIdentify: the characters N, v, E, f from the most significant byte down.
constexpr intptr_t kIdentification = 0x4E764566;

// Opcodes of the record's dispatch function: the host asks, the effect answers.
namespace op {
constexpr int32_t kOpen = 0;
constexpr int32_t kClose = 1; // the record function destroys the effect after it
constexpr int32_t kSetProgram = 2;
constexpr int32_t kGetProgram = 3;
constexpr int32_t kSetProgramName = 4;
constexpr int32_t kGetProgramName = 5;
constexpr int32_t kGetParameterUnit = 6;
constexpr int32_t kGetParameterText = 7;
constexpr int32_t kGetParameterName = 8;
constexpr int32_t kSetSampleRate = 10;
constexpr int32_t kSetBlockSize = 11;
constexpr int32_t kSwitchOnOff = 12; // value 0 switches off, anything else on
constexpr int32_t kEditorGetRect = 13;
constexpr int32_t kEditorOpen = 14;
constexpr int32_t kEditorClose = 15;
constexpr int32_t kEditorIdle = 19;
constexpr int32_t kIdentify = 22;
constexpr int32_t kGetChunk = 23;
constexpr int32_t kSetChunk = 24;
constexpr int32_t kProcessEvents = 25;
constexpr int32_t kIsParameterAutomatable = 26;
constexpr int32_t kParameterFromText = 27;
constexpr int32_t kGetProgramNameAt = 29;
constexpr int32_t kGetInputProperties = 33;
constexpr int32_t kGetOutputProperties = 34;
constexpr int32_t kGetCategory = 35;
constexpr int32_t kVariableSizeProcess = 41;
constexpr int32_t kSetChannelLayouts = 42;
constexpr int32_t kSetBypass = 44;
constexpr int32_t kGetEffectName = 45;
constexpr int32_t kGetVendorName = 47;
constexpr int32_t kGetProductName = 48;
constexpr int32_t kGetVendorVersion = 49;
constexpr int32_t kVendorSpecific = 50;
constexpr int32_t kCanDo = 51;
constexpr int32_t kGetTailSize = 52;
constexpr int32_t kGetParameterProperties = 56;
constexpr int32_t kGetInterfaceVersion = 58;
constexpr int32_t kEditorKeyDown = 59;
constexpr int32_t kEditorKeyUp = 60;
constexpr int32_t kSetKnobMode = 61;
constexpr int32_t kGetMidiProgramName = 62;
constexpr int32_t kGetCurrentMidiProgram = 63;
constexpr int32_t kGetMidiProgramCategory = 64;
constexpr int32_t kMidiProgramsChanged = 65;
constexpr int32_t kGetMidiKeyName = 66;
constexpr int32_t kBeginProgramChange = 67;
constexpr int32_t kEndProgramChange = 68;
constexpr int32_t kGetChannelLayouts = 69; // value and pointer: where to store two pointers
constexpr int32_t kShellNextPlugin = 70;
constexpr int32_t kStartProcessing = 71;
constexpr int32_t kStopProcessing = 72;
constexpr int32_t kAnnounceTotalSamples = 73;
constexpr int32_t kSetPanLaw = 74;
constexpr int32_t kBeginBankLoad = 75;
constexpr int32_t kBeginProgramLoad = 76;
constexpr int32_t kSetProcessingPrecision = 77;
constexpr int32_t kGetMidiInputChannels = 78;
constexpr int32_t kGetMidiOutputChannels = 79;
constexpr int32_t kLast = 79; // the highest opcode of the interface

// Offline processing, the three opcodes of it in order.
constexpr int32_t kOffline[] = {38, 39, 40};
// Opcodes left from earlier versions of the interface; an effect of this version ignores them.
constexpr int32_t kLegacy[] = {9,  16, 17, 18, 20, 21, 28, 30, 31,
                               32, 36, 37, 43, 46, 53, 54, 55, 57};
} // namespace op

// Codes of the requests an effect sends through the host's callback.
namespace request {
constexpr int32_t kAutomate = 0; // index: parameter, option: its new normalised value
constexpr int32_t kVersion = 1;  // the first request, with no record yet
constexpr int32_t kCurrentId = 2;
constexpr int32_t kIdle = 3;
constexpr int32_t kPinConnected = 4; // the host answers 0 for yes
constexpr int32_t kWantMidi = 6;
constexpr int32_t kGetTime = 7;
constexpr int32_t kTempoAt = 10;
constexpr int32_t kAutomatableParameterCount = 11;
constexpr int32_t kParameterQuantisation = 12;
constexpr int32_t kIoChanged = 13;
constexpr int32_t kNeedIdle = 14;
constexpr int32_t kSizeWindow = 15; // index: width, value: height
constexpr int32_t kGetSampleRate = 16;
constexpr int32_t kGetBlockSize = 17;
constexpr int32_t kInputLatency = 18;
constexpr int32_t kOutputLatency = 19;
constexpr int32_t kPreviousPlugin = 20;
constexpr int32_t kNextPlugin = 21;
constexpr int32_t kReplaceOrAccumulate = 22;
constexpr int32_t kProcessLevel = 23;
constexpr int32_t kAutomationState = 24;
constexpr int32_t kOfflineStart = 25;
constexpr int32_t kOfflineRead = 26;
constexpr int32_t kOfflineWrite = 27;
constexpr int32_t kOfflineCurrentPass = 28;
constexpr int32_t kOfflineCurrentMetaPass = 29;
constexpr int32_t kSetOutputSampleRate = 30;
constexpr int32_t kOutputLayoutLegacy = 31;
constexpr int32_t kVendorText = 32;
constexpr int32_t kProductText = 33;
constexpr int32_t kVendorVersion = 34;
constexpr int32_t kVendorSpecific = 35;
constexpr int32_t kCanDo = 37; // pointer: the zero-terminated text
constexpr int32_t kLanguage = 38;
constexpr int32_t kOpenWindowLegacy = 39;
constexpr int32_t kCloseWindowLegacy = 40;
constexpr int32_t kDirectory = 41;
constexpr int32_t kUpdateDisplay = 42;
constexpr int32_t kBeginEdit = 43;
constexpr int32_t kEndEdit = 44;
constexpr int32_t kOpenFileSelector = 45;
constexpr int32_t kCloseFileSelector = 46;
constexpr int32_t kEditFileLegacy = 48;
constexpr int32_t kInputLayoutLegacy = 49;
} // namespace request

// Bits of the record's flags field.
namespace flag {
constexpr int32_t kHasEditor = 0x01;
constexpr int32_t kReplacing = 0x10;     // writes its outputs instead of adding to them
constexpr int32_t kProgramChunks = 0x20; // programs and banks are saved as opaque chunks
constexpr int32_t kInstrument = 0x100;
constexpr int32_t kDoublePrecision = 0x1000;
} // namespace flag

// The record's first field: the characters V, s, t, P from the most significant byte down.
constexpr int32_t kMagic = 0x56737450;

// Byte offsets of the record's fields with 8-byte pointers: pointer-sized fields are aligned to
// eight bytes, the reserved pair after the flags is pointer-sized.
namespace layout {
constexpr size_t kMagicAt = 0;
constexpr size_t kDispatchAt = 8;
constexpr size_t kAccumulateAt = 16;
constexpr size_t kSetParameterAt = 24;
constexpr size_t kGetParameterAt = 32;
constexpr size_t kProgramCountAt = 40;
constexpr size_t kParameterCountAt = 44;
constexpr size_t kInputCountAt = 48;
constexpr size_t kOutputCountAt = 52;
constexpr size_t kFlagsAt = 56;
constexpr size_t kReserved1At = 64;
constexpr size_t kReserved2At = 72;
constexpr size_t kInitialDelayAt = 80;
constexpr size_t kIoRatioAt = 92;
constexpr size_t kObjectAt = 96;
constexpr size_t kHostPointerAt = 104;
constexpr size_t kUniqueIdAt = 112;
constexpr size_t kVersionAt = 116;
constexpr size_t kProcessAt = 120;
constexpr size_t kProcessDoubleAt = 128;
constexpr size_t kFutureAt = 136; // reserved to the end, all zero
constexpr size_t kSize = 192;
} // namespace layout

// Virtual-key codes in the value argument of op::kEditorKeyDown and op::kEditorKeyUp.
namespace vkey {
constexpr uint8_t kTab = 2;
constexpr uint8_t kLeft = 11;
constexpr uint8_t kUp = 12;
constexpr uint8_t kRight = 13;
constexpr uint8_t kDown = 14;
} // namespace vkey

// Bits of the modifier set in the option argument of the key opcodes.
namespace modifier {
constexpr uint8_t kShift = 1;
} // namespace modifier

} // namespace wire
