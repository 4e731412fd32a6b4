/*
 * Binds an effect object to the plain record the host holds: the constructor fills the record with
 * static entry functions and a pointer back to the object, and each entry recovers the object from
 * that pointer and forwards to a virtual method. The dispatcher turns the first block of opcodes
 * into those virtual calls. On the way it drops out-of-range program indices, null text buffers
 * and values wider than 32 bits, and it sends the four editor opcodes to the registered editor.
 * The close opcode ends the object's life: its entry deletes the effect after dispatch has run.
 */
#include "host/audio_effect.h"

#include <cstring>

#include "editor/aeff_editor.h"
#include "host/opcodes.h"
#include "host/thirty_two_bits.h"

namespace {
// The cast holds only because the constructor stores this object in record.object, so any record
// reaching here must belong to an AudioEffect.
AudioEffect* effectOf(EffectRecord* record) {
    return static_cast<AudioEffect*>(record->object);
}
} // namespace

AudioEffect::AudioEffect(HostCallback host, int32_t programCount, int32_t parameterCount)
    : hostCallback(host), programCount(programCount), parameterCount(parameterCount) {
    // Zeroing first leaves at zero every record field the constructor does not set.
    std::memset(&record, 0, sizeof record);
    record.magic = kEffectMagic;
    record.dispatcher = &dispatchEntry;
    record.processAccumulating = &accumulateEntry;
    record.setParameter = &setParameterEntry;
    record.getParameter = &getParameterEntry;
    record.processReplacing = &processEntry;
    record.processDoubleReplacing = &processDoubleEntry;
    record.flags = kFlagCanReplace;
    record.ioRatio = 1.0f;
    record.inputCount = 1; // generic values; the concrete effect sets its own
    record.outputCount = 2;
    record.version = 1;
    record.programCount = programCount;
    record.parameterCount = parameterCount;
    record.object = this;
    record.uniqueId = fourCharacters('N', 'o', 'E', 'f');
}

// Whatever editor registered itself is deleted here, so nothing else may delete it too.
AudioEffect::~AudioEffect() {
    delete editor;
}

void AudioEffect::registerEditor(AEffEditor* newEditor) {
    // The flag goes into the record the host reads, so registering is what makes the host offer an
    // editor.
    editor = newEditor;
    record.flags |= kFlagHasEditor;
}

intptr_t AudioEffect::callHost(int32_t code, int32_t index, intptr_t value, void* ptr,
                               float option) {
    if (!hostCallback) return 0;
    return hostCallback(&record, code, index, value, ptr, option);
}

void AudioEffect::setParameterAndNotify(int32_t index, float value) {
    // The host hears of the automation only after setParameter has run, so a host reading the
    // parameter back in its callback gets the new value.
    setParameter(index, value);
    callHost(hostcode::kAutomate, index, 0, nullptr, value);
}

void AudioEffect::hostIdle() {
    callHost(hostcode::kIdle);
}

intptr_t AudioEffect::dispatchEditor(int32_t code, void* ptr) {
    if (!editor) return 0;
    switch (code) {
    case opcode::kEditorGetRect:
        if (!ptr) return 0;
        return editor->getRect(static_cast<EditorRect**>(ptr)) ? 1 : 0;
    case opcode::kEditorOpen:
        return editor->open(ptr) ? 1 : 0;
    case opcode::kEditorClose:
        editor->close();
        return 0;
    case opcode::kEditorIdle:
        editor->idle();
        return 0;
    }
    return 0;
}

intptr_t AudioEffect::dispatch(int32_t code, int32_t index, intptr_t value, void* ptr,
                               float option) {
    // A host hands text buffers without a length; a null one is answered with nothing.
    char* text = static_cast<char*>(ptr);
    switch (code) {
    case opcode::kOpen:
        open();
        return 0;
    case opcode::kClose:
        close();
        return 0;
    case opcode::kSetProgram:
        // Indices outside 0 to programCount - 1 are ignored, so selectProgram never sees one; with
        // 16 programs, 16 or -1 is dropped.
        if (value >= 0 && value < programCount) selectProgram(static_cast<int32_t>(value));
        return 0;
    case opcode::kGetProgram:
        return getCurrentProgram();
    case opcode::kSetProgramName:
        if (text) setProgramName(text);
        return 0;
    case opcode::kGetProgramName:
        if (text) getProgramName(text);
        return 0;
    case opcode::kGetParameterLabel:
        if (text) getParameterUnit(index, text);
        return 0;
    case opcode::kGetParameterDisplay:
        if (text) getParameterText(index, text);
        return 0;
    case opcode::kGetParameterName:
        if (text) getParameterName(index, text);
        return 0;
    case opcode::kSetSampleRate:
        setSampleRate(option);
        return 0;
    case opcode::kSetBlockSize:
        // A value wider than 32 bits is dropped rather than truncated, leaving the old block size.
        if (fitsInThirtyTwoBits(value)) setBlockSize(static_cast<int32_t>(value));
        return 0;
    case opcode::kMainsChanged:
        // Any nonzero value resumes and zero suspends.
        if (value)
            resume();
        else
            suspend();
        return 0;
    case opcode::kEditorGetRect:
    case opcode::kEditorOpen:
    case opcode::kEditorClose:
    case opcode::kEditorIdle:
        return dispatchEditor(code, ptr);
    case opcode::kIdentify:
        return fourCharacters('N', 'v', 'E', 'f');
    case opcode::kGetChunk:
        // getChunk writes its data pointer through ptr, so a null ptr answers 0; a nonzero index
        // selects the single-program form here and for setChunk.
        if (!ptr) return 0;
        return getChunk(static_cast<void**>(ptr), index != 0);
    case opcode::kSetChunk:
        return setChunk(ptr, chunkSizeOf(value), index != 0);
    }
    return 0;
}

intptr_t AudioEffect::dispatchEntry(EffectRecord* record, int32_t code, int32_t index,
                                    intptr_t value, void* ptr, float option) {
    AudioEffect* effect = effectOf(record);
    intptr_t result = effect->dispatch(code, index, value, ptr, option);
    // The record is a member of the effect, so after this delete the host must not use it again;
    // close answers 1 whatever dispatch returned.
    if (code == opcode::kClose) {
        delete effect;
        return 1;
    }
    return result;
}

void AudioEffect::setParameterEntry(EffectRecord* record, int32_t index, float value) {
    effectOf(record)->setParameter(index, value);
}

float AudioEffect::getParameterEntry(EffectRecord* record, int32_t index) {
    return effectOf(record)->getParameter(index);
}

void AudioEffect::processEntry(EffectRecord* record, float** inputs, float** outputs,
                               int32_t frames) {
    effectOf(record)->process(inputs, outputs, frames);
}

void AudioEffect::accumulateEntry(EffectRecord* record, float** inputs, float** outputs,
                                  int32_t frames) {
    effectOf(record)->processAccumulating(inputs, outputs, frames);
}

void AudioEffect::processDoubleEntry(EffectRecord* record, double** inputs, double** outputs,
                                     int32_t frames) {
    effectOf(record)->processDouble(inputs, outputs, frames);
}
