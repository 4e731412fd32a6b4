// Holds the plug-in's own interface numbers (host/opcodes.h, host/effect_record.h) to the ones
// the tests write down apart from them, so that a wrong number in the plug-in's headers fails
// here by name instead of passing every test that spells it the same way.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "host/effect_record.h"
#include "host/opcodes.h"
#include "tests/support/interface_numbers.h"

namespace {
// Pairs a constant the plug-in defines with the number the tests write down for it independently,
// under the plug-in's spelling of the name.
struct Number {
    const char* name; // as the plug-in spells it
    int64_t plugin;
    int64_t expected;
};
// Stringizes the plug-in expression, so the name reads exactly as written, e.g. "opcode::kOpen" or
// "offsetof(EffectRecord, magic)". The coverage test below matches those strings against the
// header's text.
#define NUMBER(plugin, expected)                                                                   \
    Number {                                                                                       \
#plugin, plugin, expected                                                                  \
    }

// The two sides often use different names for the same code, e.g. kMainsChanged against
// kSwitchOnOff. The vector is built once and returned by reference, so the coverage test can take
// its address.
const std::vector<Number>& opcodeNumbers() {
    static const std::vector<Number> numbers = {
        NUMBER(opcode::kOpen, wire::op::kOpen),
        NUMBER(opcode::kClose, wire::op::kClose),
        NUMBER(opcode::kSetProgram, wire::op::kSetProgram),
        NUMBER(opcode::kGetProgram, wire::op::kGetProgram),
        NUMBER(opcode::kSetProgramName, wire::op::kSetProgramName),
        NUMBER(opcode::kGetProgramName, wire::op::kGetProgramName),
        NUMBER(opcode::kGetParameterLabel, wire::op::kGetParameterUnit),
        NUMBER(opcode::kGetParameterDisplay, wire::op::kGetParameterText),
        NUMBER(opcode::kGetParameterName, wire::op::kGetParameterName),
        NUMBER(opcode::kSetSampleRate, wire::op::kSetSampleRate),
        NUMBER(opcode::kSetBlockSize, wire::op::kSetBlockSize),
        NUMBER(opcode::kMainsChanged, wire::op::kSwitchOnOff),
        NUMBER(opcode::kEditorGetRect, wire::op::kEditorGetRect),
        NUMBER(opcode::kEditorOpen, wire::op::kEditorOpen),
        NUMBER(opcode::kEditorClose, wire::op::kEditorClose),
        NUMBER(opcode::kEditorIdle, wire::op::kEditorIdle),
        NUMBER(opcode::kIdentify, wire::op::kIdentify),
        NUMBER(opcode::kGetChunk, wire::op::kGetChunk),
        NUMBER(opcode::kSetChunk, wire::op::kSetChunk),
        NUMBER(opcode::kCanBeAutomated, wire::op::kIsParameterAutomatable),
        NUMBER(opcode::kGetProgramNameIndexed, wire::op::kGetProgramNameAt),
        NUMBER(opcode::kGetPlugCategory, wire::op::kGetCategory),
        NUMBER(opcode::kGetEffectName, wire::op::kGetEffectName),
        NUMBER(opcode::kGetVendorString, wire::op::kGetVendorName),
        NUMBER(opcode::kGetProductString, wire::op::kGetProductName),
        NUMBER(opcode::kGetVendorVersion, wire::op::kGetVendorVersion),
        NUMBER(opcode::kCanDo, wire::op::kCanDo),
        NUMBER(opcode::kGetTailSize, wire::op::kGetTailSize),
        NUMBER(opcode::kGetInterfaceVersion, wire::op::kGetInterfaceVersion),
        NUMBER(opcode::kEditorKeyDown, wire::op::kEditorKeyDown),
        NUMBER(opcode::kEditorKeyUp, wire::op::kEditorKeyUp),
        NUMBER(opcode::kSetEditKnobMode, wire::op::kSetKnobMode),
        NUMBER(opcode::kGetCurrentMidiProgram, wire::op::kGetCurrentMidiProgram),
        NUMBER(opcode::kGetSpeakerArrangement, wire::op::kGetChannelLayouts),
        NUMBER(opcode::kSetTotalSamplesToProcess, wire::op::kAnnounceTotalSamples),
        NUMBER(opcode::kLastKnown, wire::op::kLast),
    };
    // Each plug-in name here must appear in the opcode header as namespace::enumerator, or the
    // coverage test fails.
    return numbers;
}

// The codes the plug-in sends to the host. These names are also held to the opcode header's text.
const std::vector<Number>& requestNumbers() {
    static const std::vector<Number> numbers = {
        NUMBER(hostcode::kAutomate, wire::request::kAutomate),
        NUMBER(hostcode::kVersion, wire::request::kVersion),
        NUMBER(hostcode::kCurrentId, wire::request::kCurrentId),
        NUMBER(hostcode::kIdle, wire::request::kIdle),
        NUMBER(hostcode::kPinConnected, wire::request::kPinConnected),
        NUMBER(hostcode::kWantMidi, wire::request::kWantMidi),
        NUMBER(hostcode::kGetTime, wire::request::kGetTime),
        NUMBER(hostcode::kTempoAt, wire::request::kTempoAt),
        NUMBER(hostcode::kAutomatableParameterCount, wire::request::kAutomatableParameterCount),
        NUMBER(hostcode::kParameterQuantisation, wire::request::kParameterQuantisation),
        NUMBER(hostcode::kIoChanged, wire::request::kIoChanged),
        NUMBER(hostcode::kNeedIdle, wire::request::kNeedIdle),
        NUMBER(hostcode::kSizeWindow, wire::request::kSizeWindow),
        NUMBER(hostcode::kGetSampleRate, wire::request::kGetSampleRate),
        NUMBER(hostcode::kGetBlockSize, wire::request::kGetBlockSize),
        NUMBER(hostcode::kInputLatency, wire::request::kInputLatency),
        NUMBER(hostcode::kOutputLatency, wire::request::kOutputLatency),
        NUMBER(hostcode::kPreviousPlug, wire::request::kPreviousPlugin),
        NUMBER(hostcode::kNextPlug, wire::request::kNextPlugin),
        NUMBER(hostcode::kWillReplaceOrAccumulate, wire::request::kReplaceOrAccumulate),
        NUMBER(hostcode::kCurrentProcessLevel, wire::request::kProcessLevel),
        NUMBER(hostcode::kAutomationState, wire::request::kAutomationState),
        NUMBER(hostcode::kOfflineStart, wire::request::kOfflineStart),
        NUMBER(hostcode::kOfflineRead, wire::request::kOfflineRead),
        NUMBER(hostcode::kOfflineWrite, wire::request::kOfflineWrite),
        NUMBER(hostcode::kOfflineCurrentPass, wire::request::kOfflineCurrentPass),
        NUMBER(hostcode::kOfflineCurrentMetaPass, wire::request::kOfflineCurrentMetaPass),
        NUMBER(hostcode::kSetOutputSampleRate, wire::request::kSetOutputSampleRate),
        NUMBER(hostcode::kOutputSpeakerArrangement, wire::request::kOutputLayoutLegacy),
        NUMBER(hostcode::kVendorString, wire::request::kVendorText),
        NUMBER(hostcode::kProductString, wire::request::kProductText),
        NUMBER(hostcode::kVendorVersion, wire::request::kVendorVersion),
        NUMBER(hostcode::kVendorSpecific, wire::request::kVendorSpecific),
        NUMBER(hostcode::kCanDo, wire::request::kCanDo),
        NUMBER(hostcode::kLanguage, wire::request::kLanguage),
        NUMBER(hostcode::kOpenWindow, wire::request::kOpenWindowLegacy),
        NUMBER(hostcode::kCloseWindow, wire::request::kCloseWindowLegacy),
        NUMBER(hostcode::kDirectory, wire::request::kDirectory),
        NUMBER(hostcode::kUpdateDisplay, wire::request::kUpdateDisplay),
        NUMBER(hostcode::kBeginEdit, wire::request::kBeginEdit),
        NUMBER(hostcode::kEndEdit, wire::request::kEndEdit),
        NUMBER(hostcode::kOpenFileSelector, wire::request::kOpenFileSelector),
        NUMBER(hostcode::kCloseFileSelector, wire::request::kCloseFileSelector),
        NUMBER(hostcode::kEditFile, wire::request::kEditFileLegacy),
        NUMBER(hostcode::kInputSpeakerArrangement, wire::request::kInputLayoutLegacy),
    };
    return numbers;
}

// Magic and flag values only; these rows are left out of the header coverage check below.
const std::vector<Number>& recordNumbers() {
    static const std::vector<Number> numbers = {
        NUMBER(kEffectMagic, wire::kMagic),
        NUMBER(kFlagHasEditor, wire::flag::kHasEditor),
        NUMBER(kFlagCanReplace, wire::flag::kReplacing),
        NUMBER(kFlagProgramChunks, wire::flag::kProgramChunks),
        NUMBER(kFlagIsInstrument, wire::flag::kInstrument),
        NUMBER(kFlagCanDoubleReplace, wire::flag::kDoublePrecision),
    };
    return numbers;
}

// The offsets a host with 8-byte pointers reads the record at.
const std::vector<Number>& layoutNumbers() {
    // The sizeof row also catches a field added after future, or trailing padding, which no offset
    // row would show.
    static const std::vector<Number> numbers = {
        NUMBER(offsetof(EffectRecord, magic), wire::layout::kMagicAt),
        NUMBER(offsetof(EffectRecord, dispatcher), wire::layout::kDispatchAt),
        NUMBER(offsetof(EffectRecord, processAccumulating), wire::layout::kAccumulateAt),
        NUMBER(offsetof(EffectRecord, setParameter), wire::layout::kSetParameterAt),
        NUMBER(offsetof(EffectRecord, getParameter), wire::layout::kGetParameterAt),
        NUMBER(offsetof(EffectRecord, programCount), wire::layout::kProgramCountAt),
        NUMBER(offsetof(EffectRecord, parameterCount), wire::layout::kParameterCountAt),
        NUMBER(offsetof(EffectRecord, inputCount), wire::layout::kInputCountAt),
        NUMBER(offsetof(EffectRecord, outputCount), wire::layout::kOutputCountAt),
        NUMBER(offsetof(EffectRecord, flags), wire::layout::kFlagsAt),
        NUMBER(offsetof(EffectRecord, reserved1), wire::layout::kReserved1At),
        NUMBER(offsetof(EffectRecord, reserved2), wire::layout::kReserved2At),
        NUMBER(offsetof(EffectRecord, initialDelay), wire::layout::kInitialDelayAt),
        NUMBER(offsetof(EffectRecord, ioRatio), wire::layout::kIoRatioAt),
        NUMBER(offsetof(EffectRecord, object), wire::layout::kObjectAt),
        NUMBER(offsetof(EffectRecord, hostData), wire::layout::kHostPointerAt),
        NUMBER(offsetof(EffectRecord, uniqueId), wire::layout::kUniqueIdAt),
        NUMBER(offsetof(EffectRecord, version), wire::layout::kVersionAt),
        NUMBER(offsetof(EffectRecord, processReplacing), wire::layout::kProcessAt),
        NUMBER(offsetof(EffectRecord, processDoubleReplacing), wire::layout::kProcessDoubleAt),
        NUMBER(offsetof(EffectRecord, future), wire::layout::kFutureAt),
        NUMBER(sizeof(EffectRecord), wire::layout::kSize),
    };
    // Read only by the offsets test, which skips itself unless pointers are 8 bytes.
    return numbers;
}
#undef NUMBER

// Uses EXPECT rather than ASSERT, so one run reports every mismatch, each labelled with the
// plug-in's name for it.
void expectSameNumbers(const std::vector<Number>& numbers) {
    for (const Number& n : numbers)
        EXPECT_EQ(n.plugin, n.expected) << n.name;
}

// The qualified name of every enumerator in the header, read from its text.
std::set<std::string> enumeratorsIn(const char* path) {
    // If the path cannot be opened, getline fails at once and the set stays empty, so the coverage
    // test then reports every checked name as not found.
    std::ifstream file(path);
    // Matches only an unindented "namespace X {" line, so a nested or indented namespace does not
    // change the prefix.
    const std::regex namespaceLine(R"(^namespace (\w+) \{)");
    // Collects only indented names beginning with k that are followed by '='. An enumerator
    // without an explicit value is not collected.
    const std::regex enumeratorLine(R"(^\s+(k\w+)\s*=)");
    std::set<std::string> names;
    // space starts empty, so an enumerator before any namespace line is collected as "::kName".
    std::string line, space;
    std::smatch match;
    while (std::getline(file, line)) {
        // A line counts either as a namespace line or as an enumerator line, never both.
        if (std::regex_search(line, match, namespaceLine))
            space = match[1];
        else if (std::regex_search(line, match, enumeratorLine))
            names.insert(space + "::" + std::string(match[1]));
    }
    // A std::set, so the same qualified name written twice in the header is counted once.
    return names;
}
} // namespace

TEST(InterfaceNumbers, TheDispatcherOpcodesAreTheInterfaces) {
    expectSameNumbers(opcodeNumbers());
}

TEST(InterfaceNumbers, TheHostRequestCodesAreTheInterfaces) {
    expectSameNumbers(requestNumbers());
}

TEST(InterfaceNumbers, TheRecordsMagicAndFlagsAreTheInterfaces) {
    expectSameNumbers(recordNumbers());
}

TEST(InterfaceNumbers, TheRecordsOffsetsAreTheInterfaces) {
    // On 4-byte pointers the offsets differ from the written-down numbers, so comparing them would
    // only report false mismatches.
    if (sizeof(void*) != 8) GTEST_SKIP() << "the offsets written down are those of 8-byte pointers";
    expectSameNumbers(layoutNumbers());
}

// A number added to the plug-in's header is checked here too, or this fails.
TEST(InterfaceNumbers, EveryNumberOfThePluginsOpcodeHeaderIsChecked) {
    // Only opcode and request names are gathered, matching what the opcode header declares.
    std::set<std::string> checked;
    for (const auto* numbers : {&opcodeNumbers(), &requestNumbers()})
        for (const Number& n : *numbers)
            checked.insert(n.name);
    // The header path comes from the build as TARVIC_OPCODES_HEADER.
    const std::set<std::string> inHeader = enumeratorsIn(TARVIC_OPCODES_HEADER);
    // Every enumerator found in the header text must have a row, so a code added to the header
    // without a written-down number fails by name.
    for (const std::string& name : inHeader)
        EXPECT_EQ(1u, checked.count(name)) << name << " has no number to be checked against";
    // Every row must also be found in the header text. A row whose name the regexes cannot find,
    // such as one for an enumerator without '=' or one from another namespace, fails here.
    for (const std::string& name : checked)
        EXPECT_EQ(1u, inHeader.count(name)) << name << " was not found in the header's text";
}
