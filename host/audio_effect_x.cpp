/*
 * Extends the binding with the later opcode range and with the requests an effect sends to the
 * host. dispatch handles codes from 25 to kLastKnown itself and hands every other code to
 * AudioEffect::dispatch; key and knob-mode opcodes reach the editor through dispatchKey. Most
 * remaining methods are one-line wrappers that send one request code through callHost, or askHost
 * where the answer is yes or no, and return the host's answer. resume asks the host for MIDI
 * events only when the effect is an instrument or its canDo answers 1 for receiving events.
 */
#include "host/audio_effect_x.h"

#include <cmath>

#include "editor/aeff_editor.h"
#include "host/opcodes.h"
#include "host/thirty_two_bits.h"

namespace {
intptr_t truth(bool value) {
    return value ? 1 : 0;
}

// The modifier set travels as a float: truncated toward zero, then its low byte. Taken modulo
// 256 before the conversion, so that any float a host sends converts without overflow.
uint8_t modifiersOf(float option) {
    // NaN and the infinities give an empty modifier set instead of reaching the conversions.
    if (!std::isfinite(option)) return 0;
    // For example, -3.7 truncates to -3, stays -3 after fmod, and -3 & 0xFF gives 253; 300.9
    // becomes 300, then 44.
    const double lowByte = std::fmod(std::trunc(double(option)), 256.0); // in (-256, 256)
    return static_cast<uint8_t>(static_cast<int32_t>(lowByte) & 0xFF);
}
} // namespace

void AudioEffectX::resume() {
    // This runs on every resume, so each time the host switches mains on the MIDI request is sent
    // again; only a canDo answer of exactly 1 counts.
    if ((record.flags & kFlagIsInstrument) || canDo("receiveVstMidiEvent") == 1) {
        requestMidiEvents();
    }
}

intptr_t AudioEffectX::dispatchKey(int32_t code, int32_t index, intptr_t value, float option) {
    // Without an editor, every key and knob-mode opcode answers 0.
    if (!editor) return 0;
    if (code == opcode::kSetEditKnobMode) {
        // A mode wider than 32 bits answers 0 and never reaches the editor.
        if (!fitsInThirtyTwoBits(value)) return 0;
        return truth(editor->setKnobMouseMode(static_cast<int32_t>(value)));
    }
    KeyRecord key;
    key.character = index;
    // Only the low byte of value survives as the virtual key; the character comes from index
    // unchanged.
    key.virtualKey = static_cast<uint8_t>(value & 0xFF);
    key.modifiers = modifiersOf(option);
    // Only the two key opcodes reach this line, so anything that is not key-down is key-up.
    bool handled = code == opcode::kEditorKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
    return truth(handled);
}

intptr_t AudioEffectX::dispatch(int32_t code, int32_t index, intptr_t value, void* ptr,
                                float option) {
    // The base dispatcher answers 0 for codes it does not know, so codes beyond both ranges answer
    // 0.
    if (code < 25 || code > opcode::kLastKnown)
        return AudioEffect::dispatch(code, index, value, ptr, option);
    char* text = static_cast<char*>(ptr);
    switch (code) {
    case opcode::kCanBeAutomated:
        return truth(isParameterAutomatable(index));
    case opcode::kGetProgramNameIndexed:
        // value is passed first and index second, the reverse of their order in the dispatch call.
        return text ? truth(getProgramNameAt(static_cast<int32_t>(value), index, text)) : 0;
    case opcode::kGetPlugCategory:
        return getCategory();
    case opcode::kGetEffectName:
        return text ? truth(getEffectName(text)) : 0;
    case opcode::kGetVendorString:
        return text ? truth(getVendorName(text)) : 0;
    case opcode::kGetProductString:
        return text ? truth(getProductName(text)) : 0;
    case opcode::kGetVendorVersion:
        return getVendorVersion();
    case opcode::kCanDo:
        // canDo's answer is passed through unchanged rather than folded by truth, so answers other
        // than 0 and 1 reach the host.
        return text ? canDo(text) : 0;
    case opcode::kGetTailSize:
        return getTailSize();
    case opcode::kGetInterfaceVersion:
        return getInterfaceVersion();
    case opcode::kEditorKeyDown:
    case opcode::kEditorKeyUp:
    case opcode::kSetEditKnobMode:
        return dispatchKey(code, index, value, option);
    case opcode::kGetCurrentMidiProgram:
        return getCurrentMidiProgram();
    case opcode::kGetSpeakerArrangement:
        // The host's value field carries the input pointer and ptr the output pointer.
        return truth(
            getSpeakerArrangement(reinterpret_cast<void**>(value), static_cast<void**>(ptr)));
    case opcode::kSetTotalSamplesToProcess:
        return setTotalSamplesToProcess(value);
    }
    return 0;
}

int32_t AudioEffectX::getCategory() {
    // Instruments report 2 and other effects 0 unless a derived class overrides this, as Tarvic
    // does with 1.
    return (record.flags & kFlagIsInstrument) ? 2 : 0;
}

bool AudioEffectX::getSpeakerArrangement(void** input, void** output) {
    // Each non-null pointer is cleared before answering false, so the host never reads a leftover
    // pointer.
    if (input) *input = nullptr;
    if (output) *output = nullptr;
    return false;
}

bool AudioEffectX::hostBeginEdit(int32_t index) {
    return askHost(hostcode::kBeginEdit, index);
}
bool AudioEffectX::hostEndEdit(int32_t index) {
    return askHost(hostcode::kEndEdit, index);
}

bool AudioEffectX::hostCanDo(const char* text) {
    return askHost(hostcode::kCanDo, 0, 0, const_cast<char*>(text));
}

bool AudioEffectX::hostSizeWindow(int32_t width, int32_t height) {
    return askHost(hostcode::kSizeWindow, width, height);
}

void AudioEffectX::requestMidiEvents() {
    callHost(hostcode::kWantMidi, 0, 1);
}

intptr_t AudioEffectX::getHostCurrentId() {
    return callHost(hostcode::kCurrentId);
}

bool AudioEffectX::isPinConnected(int32_t pin, bool output) {
    // The host answers 0 for a connected pin.
    return callHost(hostcode::kPinConnected, pin, output ? 1 : 0) == 0;
}

intptr_t AudioEffectX::getTimeInfo(intptr_t wantedFields) {
    return callHost(hostcode::kGetTime, 0, wantedFields);
}
intptr_t AudioEffectX::getTempoAt(intptr_t samplePosition) {
    return callHost(hostcode::kTempoAt, 0, samplePosition);
}
intptr_t AudioEffectX::getAutomatableParameterCount() {
    return callHost(hostcode::kAutomatableParameterCount);
}
intptr_t AudioEffectX::getParameterQuantisation(int32_t index) {
    return callHost(hostcode::kParameterQuantisation, index);
}
bool AudioEffectX::notifyIoChanged() {
    return askHost(hostcode::kIoChanged);
}
bool AudioEffectX::requestIdleCalls() {
    return askHost(hostcode::kNeedIdle);
}

float AudioEffectX::updateSampleRate() {
    intptr_t answer = callHost(hostcode::kGetSampleRate);
    // Only a positive answer replaces the stored rate; a missing host answers 0, which keeps the
    // old rate, 44100 by default.
    if (answer > 0) sampleRate = static_cast<float>(answer);
    return sampleRate;
}

int32_t AudioEffectX::updateBlockSize() {
    intptr_t answer = callHost(hostcode::kGetBlockSize);
    // The answer must also fit in 32 bits, or the old block size stays.
    if (answer > 0 && fitsInThirtyTwoBits(answer)) blockSize = static_cast<int32_t>(answer);
    return blockSize;
}

intptr_t AudioEffectX::getInputLatency() {
    return callHost(hostcode::kInputLatency);
}
intptr_t AudioEffectX::getOutputLatency() {
    return callHost(hostcode::kOutputLatency);
}
intptr_t AudioEffectX::getPreviousPlug(int32_t pin) {
    return callHost(hostcode::kPreviousPlug, pin);
}
intptr_t AudioEffectX::getNextPlug(int32_t pin) {
    return callHost(hostcode::kNextPlug, pin);
}
intptr_t AudioEffectX::willReplaceOrAccumulate() {
    return callHost(hostcode::kWillReplaceOrAccumulate);
}
intptr_t AudioEffectX::getCurrentProcessLevel() {
    return callHost(hostcode::kCurrentProcessLevel);
}
intptr_t AudioEffectX::getAutomationState() {
    return callHost(hostcode::kAutomationState);
}

bool AudioEffectX::offlineStart(void* files, intptr_t fileCount, int32_t newFileCount) {
    // The new file count travels as the index and the existing file count as the value.
    return askHost(hostcode::kOfflineStart, newFileCount, fileCount, files);
}
bool AudioEffectX::offlineRead(void* task, intptr_t option, bool readSource) {
    return askHost(hostcode::kOfflineRead, readSource ? 1 : 0, option, task);
}
bool AudioEffectX::offlineWrite(void* task, intptr_t option) {
    return askHost(hostcode::kOfflineWrite, 0, option, task);
}
bool AudioEffectX::offlineGetCurrentPass() {
    return askHost(hostcode::kOfflineCurrentPass);
}
bool AudioEffectX::offlineGetCurrentMetaPass() {
    return askHost(hostcode::kOfflineCurrentMetaPass);
}

intptr_t AudioEffectX::setOutputSampleRate(float rate) {
    return callHost(hostcode::kSetOutputSampleRate, 0, 0, nullptr, rate);
}
intptr_t AudioEffectX::getOutputSpeakerArrangement() {
    return callHost(hostcode::kOutputSpeakerArrangement);
}
intptr_t AudioEffectX::getInputSpeakerArrangement() {
    return callHost(hostcode::kInputSpeakerArrangement);
}
bool AudioEffectX::getHostVendorString(char* text) {
    return askHost(hostcode::kVendorString, 0, 0, text);
}
bool AudioEffectX::getHostProductString(char* text) {
    return askHost(hostcode::kProductString, 0, 0, text);
}
intptr_t AudioEffectX::getHostVendorVersion() {
    return callHost(hostcode::kVendorVersion);
}
intptr_t AudioEffectX::hostVendorSpecific(int32_t index, intptr_t value, void* ptr, float option) {
    return callHost(hostcode::kVendorSpecific, index, value, ptr, option);
}
intptr_t AudioEffectX::getHostLanguage() {
    return callHost(hostcode::kLanguage);
}
intptr_t AudioEffectX::openWindow(void* description) {
    return callHost(hostcode::kOpenWindow, 0, 0, description);
}
bool AudioEffectX::closeWindow(void* description) {
    return askHost(hostcode::kCloseWindow, 0, 0, description);
}
intptr_t AudioEffectX::getDirectory() {
    return callHost(hostcode::kDirectory);
}
bool AudioEffectX::updateDisplay() {
    return askHost(hostcode::kUpdateDisplay);
}

bool AudioEffectX::openFileSelector(void* selector) {
    // A null selector answers false without asking the host; the same check guards closing a
    // selector and editing a file.
    return selector && askHost(hostcode::kOpenFileSelector, 0, 0, selector);
}
bool AudioEffectX::closeFileSelector(void* selector) {
    return selector && askHost(hostcode::kCloseFileSelector, 0, 0, selector);
}
bool AudioEffectX::editFile(void* request) {
    return request && askHost(hostcode::kEditFile, 0, 0, request);
}
