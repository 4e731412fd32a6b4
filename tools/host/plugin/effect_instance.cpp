#include "tools/host/plugin/effect_instance.h"

#include <cstring>
#include <mutex>

#include "host/opcodes.h"
#include "tools/host/run/host_error.h"

namespace {
// Well beyond the longest text the interface lets an effect write (64 bytes).
constexpr size_t kTextBufferSize = 256;
// The interface version this host reports; an effect that gets 0 refuses to load.
constexpr intptr_t kHostInterfaceVersion = 2400;

// Hosts create and close effects on one thread, even when they process on many, and a plug-in
// may rely on it for what it shares between its effects: effects of a batch take turns here.
std::mutex creating;
} // namespace

intptr_t EffectInstance::answerEffect(EffectRecord* record, int32_t code, int32_t index,
                                      intptr_t value, void* ptr, float option) {
    if (code == hostcode::kVersion) return kHostInterfaceVersion;
    // Before the entry point returns, the record is null and the host's pointer not yet set.
    const auto* host = record ? static_cast<const HostState*>(record->hostData) : nullptr;
    if (!host) return 0;
    if (code == hostcode::kGetSampleRate) return static_cast<intptr_t>(host->sampleRate);
    if (code == hostcode::kGetBlockSize) return host->blockSize;
    if (!host->editor) return 0;
    // No exception may unwind into the effect's code: a request that fails is refused.
    try {
        return answerEditor(*host->editor, code, index, value, ptr, option);
    } catch (...) {
        return 0;
    }
}

intptr_t EffectInstance::answerEditor(EditorRequests& editor, int32_t code, int32_t index,
                                      intptr_t value, void* ptr, float option) {
    switch (code) {
    case hostcode::kBeginEdit:
        editor.beginEdit(index);
        return 1;
    case hostcode::kAutomate:
        editor.automate(index, option);
        return 0;
    case hostcode::kEndEdit:
        editor.endEdit(index);
        return 1;
    case hostcode::kCanDo:
        return ptr && std::strcmp(static_cast<const char*>(ptr), "sizeWindow") == 0 ? 1 : 0;
    case hostcode::kSizeWindow:
        return editor.sizeWindow(index, static_cast<int32_t>(value)) ? 1 : 0;
    default:
        return 0;
    }
}

EffectInstance::EffectInstance(const PluginLibrary& library) {
    const std::lock_guard<std::mutex> lock(creating);
    effect = library.createEffect(&EffectInstance::answerEffect);
    effect->hostData = &state;
    if (!effect->processReplacing || !(effect->flags & kFlagCanReplace)) {
        dispatch(opcode::kClose);
        throw HostError("'" + library.path() + "' cannot process by replacing");
    }
    if (effect->inputCount < 1 || effect->inputCount > 2 || effect->outputCount < 1 ||
        effect->outputCount > 2) {
        dispatch(opcode::kClose);
        throw HostError("'" + library.path() + "' is not a mono or stereo effect");
    }
    dispatch(opcode::kOpen);
}

EffectInstance::~EffectInstance() {
    const std::lock_guard<std::mutex> lock(creating);
    dispatch(opcode::kMainsChanged, 0, 0);
    dispatch(opcode::kClose);
}

intptr_t EffectInstance::dispatch(int32_t code, int32_t index, intptr_t value, void* ptr,
                                  float option) {
    return effect->dispatcher(effect, code, index, value, ptr, option);
}

std::string EffectInstance::text(int32_t code, int32_t index) {
    char buffer[kTextBufferSize] = {};
    dispatch(code, index, 0, buffer);
    buffer[kTextBufferSize - 1] = '\0';
    return buffer;
}

void EffectInstance::prepare(float sampleRate, int32_t blockSize) {
    state.sampleRate = sampleRate;
    state.blockSize = blockSize;
    dispatch(opcode::kSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(opcode::kSetBlockSize, 0, blockSize);
    dispatch(opcode::kMainsChanged, 0, 1);
}

void EffectInstance::selectProgram(int32_t program) {
    dispatch(opcode::kSetProgram, 0, program);
}

int32_t EffectInstance::currentProgram() {
    return static_cast<int32_t>(dispatch(opcode::kGetProgram));
}

std::string EffectInstance::programName(int32_t program) {
    return text(opcode::kGetProgramNameIndexed, program);
}

void EffectInstance::setParameter(int32_t index, float normalised) {
    effect->setParameter(effect, index, normalised);
}

float EffectInstance::parameter(int32_t index) {
    return effect->getParameter(effect, index);
}

std::string EffectInstance::parameterName(int32_t index) {
    return text(opcode::kGetParameterName, index);
}

std::string EffectInstance::parameterText(int32_t index) {
    return text(opcode::kGetParameterDisplay, index);
}

std::string EffectInstance::parameterUnit(int32_t index) {
    return text(opcode::kGetParameterLabel, index);
}

std::vector<uint8_t> EffectInstance::chunk(ChunkKind kind) {
    void* data = nullptr;
    const intptr_t size = dispatch(opcode::kGetChunk, kind == ChunkKind::Program ? 1 : 0, 0, &data);
    if (size <= 0 || !data) throw HostError("the effect gave no chunk");
    // The effect's pointer shows its live state: copy at once.
    const auto* bytes = static_cast<const uint8_t*>(data);
    return std::vector<uint8_t>(bytes, bytes + size);
}

void EffectInstance::loadChunk(ChunkKind kind, const std::vector<uint8_t>& bytes) {
    // The effect may read from the buffer it is given but must not keep it: pass a copy.
    std::vector<uint8_t> copy = bytes;
    const intptr_t taken = dispatch(opcode::kSetChunk, kind == ChunkKind::Program ? 1 : 0,
                                    static_cast<intptr_t>(copy.size()), copy.data());
    if (taken != static_cast<intptr_t>(copy.size()))
        throw HostError("the effect refused a " +
                        std::string(kind == ChunkKind::Program ? "program" : "bank") +
                        " chunk of " + std::to_string(copy.size()) + " bytes");
}

void EffectInstance::process(float* left, float* right, int32_t frames) {
    float* channels[2] = {left, right};
    effect->processReplacing(effect, channels, channels, frames);
}
