#include "engine/tarvic.h"

#include <cstdio>
#include <cstring>

#include "editor/editor.h"
#include "engine/decimal_text.h"
#include "engine/exact_float_mode.h"

namespace {
constexpr int32_t kProgramCount = 16;
constexpr const char* kEffectName = "Halvorn - Tarvic";
} // namespace

Tarvic::Tarvic(HostCallback host) : EffectBase(host, kProgramCount, kParameterCount) {
    reportProgramSettings(programs[currentProgram]);
    record.inputCount = 2;
    record.outputCount = 2;
    record.uniqueId = fourCharacters('3', 'x', 'n', '9');
    // The editor registers itself with the effect (setting the has-editor flag); the effect's
    // base destroys it.
    ownedEditor = new Editor(this);
    resume();
}

// A host may close the effect with its editor still open. The editor closes while the effect
// is whole: a field's edit ends as at any close, its value set and its gesture ended towards
// the host, which the base's destructor could no longer do.
Tarvic::~Tarvic() {
    if (ownedEditor) ownedEditor->close();
}

void Tarvic::setSampleRate(float rate) {
    BankGuard guard(bankLock);
    sampleRate = rate;
}

int32_t Tarvic::getCurrentProgram() {
    BankGuard guard(bankLock);
    return currentProgram;
}

void Tarvic::process(float** inputs, float** outputs, int32_t frames) {
    if (frames <= 0) return;
    const ExactFloatMode exactMode; // whatever mode the host's thread runs in
    if (inputs[0] != outputs[0]) std::memmove(outputs[0], inputs[0], sizeof(float) * frames);
    if (inputs[1] != outputs[1]) std::memmove(outputs[1], inputs[1], sizeof(float) * frames);
    // Never waits: with the bank held elsewhere the block runs on the audio thread's own copy.
    const bool holdsBank = bankLock.tryLock();
    EqBand* bands = holdsBank ? rejoinBank() : audioBands.bandsWithoutBank();
    const UsableBands usable = holdsBank ? currentUsableBands : audioBands.usableWithoutBank();
    EqBand* mirror = holdsBank ? audioBands.historyMirror() : nullptr;
    processCascade(bands, usable, outputs[0], outputs[1], frames, mirror);
    clearNonFiniteHistory(bands, outputs[0], outputs[1], frames, mirror);
    if (holdsBank) {
        audioBands.keep(bands, usable);
        bankLock.unlock();
    }
}

// The values reported before any program is selected are the ones a selection of the current
// program would report, after the same trip through normalised form, so that what a host and
// the editor show is what the filters use once a band is designed. Nothing is designed here:
// the bands stay exact pass-throughs until they are set.
void Tarvic::reportProgramSettings(const TarvicProgram& program) {
    for (int32_t b = 0; b < kBandCount; ++b) {
        for (const ParameterKindInfo& kind : kParameterKinds) {
            const int32_t index = indexOf(b, kind.kind);
            const float normalised = toNormalised(converter, index, program.bands[b].*kind.setting);
            currentValues[index].store(toPlain(converter, index, normalised));
        }
    }
}

EqBand* Tarvic::rejoinBank() {
    EqBand* bands = audioBands.rejoin(programs[currentProgram].bands, designedSinceAudioHeldBank);
    designedSinceAudioHeldBank = 0;
    return bands;
}

void Tarvic::applyParameter(int32_t index, float value) {
    const float plain = toPlain(converter, index, value);
    currentValues[index].store(plain, std::memory_order_relaxed);
    const int32_t band = bandOf(index);
    EqBand& live = programs[currentProgram].bands[band];
    live.*infoOf(kindOf(index)).setting = plain;
    designBand(live, sampleRate);
    // Every coefficient of the current program comes from here: a selection or a chunk load
    // designs all ten bands again, so the set stays exact.
    const UsableBands bit = 1u << band;
    designedSinceAudioHeldBank |= bit;
    currentUsableBands =
        isUsableBand(live) ? (currentUsableBands | bit) : (currentUsableBands & ~bit);
}

void Tarvic::setParameter(int32_t index, float value) {
    if (!isParameterIndex(index)) return;
    {
        BankGuard guard(bankLock);
        applyParameter(index, value);
    }
    notifyEditor(index, value);
}

float Tarvic::getParameter(int32_t index) {
    if (!isParameterIndex(index)) return 0.0f;
    return toNormalised(converter, index, currentValues[index].load(std::memory_order_relaxed));
}

void Tarvic::reapplyCurrentProgram(float applied[kParameterCount]) {
    const TarvicProgram& program = programs[currentProgram];
    for (int32_t b = 0; b < kBandCount; ++b) {
        // Each normalised value is read just before its own call, from the value stored by the
        // previous one, so a program's settings make exactly one trip through normalised form.
        for (const ParameterKindInfo& kind : kParameterKinds) {
            const int32_t index = indexOf(b, kind.kind);
            applied[index] = toNormalised(converter, index, program.bands[b].*kind.setting);
            applyParameter(index, applied[index]);
        }
    }
}

void Tarvic::selectProgram(int32_t index) {
    float applied[kParameterCount];
    {
        BankGuard guard(bankLock);
        currentProgram = index;
        reapplyCurrentProgram(applied);
    }
    notifyEditorOfAll(applied);
}

int32_t Tarvic::setChunk(const void* data, int32_t size, bool singleProgram) {
    int32_t taken = 0;
    float applied[kParameterCount];
    {
        // The copy and the re-application form one step: audio never sees the loaded program
        // before its bands are designed for the present rate.
        BankGuard guard(bankLock);
        taken = copyChunk(data, size, singleProgram);
        reapplyCurrentProgram(applied);
    }
    notifyEditorOfAll(applied);
    return taken;
}

void Tarvic::notifyEditor(int32_t index, float value) {
    if (ownedEditor) ownedEditor->setParameter(index, value);
}

void Tarvic::notifyEditorOfAll(const float applied[kParameterCount]) {
    // In the order the settings were applied: gain, Q and frequency of band 0, then band 1...
    for (int32_t b = 0; b < kBandCount; ++b) {
        for (const ParameterKindInfo& kind : kParameterKinds) {
            const int32_t index = indexOf(b, kind.kind);
            notifyEditor(index, applied[index]);
        }
    }
}

void Tarvic::getParameterUnit(int32_t index, char* text) {
    if (!isParameterIndex(index)) {
        text[0] = '\0';
        return;
    }
    std::strcpy(text, infoOf(kindOf(index)).unit);
}

void Tarvic::getParameterText(int32_t index, char* text) {
    if (!isParameterIndex(index)) {
        text[0] = '\0';
        return;
    }
    const float value = currentValues[index].load(std::memory_order_relaxed);
    writeFixed(double(value), infoOf(kindOf(index)).textDecimals, text, 24);
}

void Tarvic::getParameterName(int32_t index, char* text) {
    if (!isParameterIndex(index)) {
        text[0] = '\0';
        return;
    }
    std::sprintf(text, infoOf(kindOf(index)).nameFormat, bandOf(index) + 1);
}

bool Tarvic::getEffectName(char* text) {
    std::strcpy(text, kEffectName);
    return true;
}

bool Tarvic::getProductName(char* text) {
    std::strcpy(text, kEffectName);
    return true;
}
