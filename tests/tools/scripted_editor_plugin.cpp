// An effect whose editor makes the requests of a host's editor on a script, to see how the tool
// answers them: at its first idle call it asks for a window of 400 x 250 pixels, and at its
// first and 121st idle calls it reports a change of its one parameter, "Idle calls", without a
// gesture around it. The parameter's text is the number of idle calls so far, so the tool's
// title tells how often the tool calls idle. The editor opens no window of its own.
#include <cstdio>
#include <cstring>

#include "editor/editor_rect.h"
#include "host/effect_record.h"
#include "host/opcodes.h"

namespace {
constexpr int kResizeAt = 1;
constexpr int kReportAt[] = {1, 121};

HostCallback host = nullptr;
EffectRecord record{};
EditorRect rect{0, 0, 300, 200};
int idleCalls = 0;

intptr_t ask(int32_t code, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
             float option = 0.0f) {
    return host(&record, code, index, value, ptr, option);
}

void idle() {
    ++idleCalls;
    if (idleCalls == kResizeAt && ask(hostcode::kCanDo, 0, 0, const_cast<char*>("sizeWindow")) == 1)
        ask(hostcode::kSizeWindow, 400, 250);
    for (int at : kReportAt)
        if (idleCalls == at) ask(hostcode::kAutomate, 0, 0, nullptr, 0.5f);
}

intptr_t dispatch(EffectRecord*, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
    switch (opcode) {
    case opcode::kEditorGetRect:
        *static_cast<EditorRect**>(ptr) = &rect;
        return 1;
    case opcode::kEditorOpen:
    case opcode::kClose:
        return 1;
    case opcode::kEditorIdle:
        idle();
        return 0;
    case opcode::kGetParameterName:
        std::strcpy(static_cast<char*>(ptr), "Idle calls");
        return 0;
    case opcode::kGetParameterDisplay:
        std::snprintf(static_cast<char*>(ptr), 8, "%d", idleCalls);
        return 0;
    default:
        return 0;
    }
}

void process(EffectRecord*, float** inputs, float** outputs, int32_t frames) {
    for (int channel = 0; channel < 2; ++channel)
        std::memmove(outputs[channel], inputs[channel], size_t(frames) * sizeof(float));
}

float parameter(EffectRecord*, int32_t) {
    return 0.5f;
}

void setParameter(EffectRecord*, int32_t, float) {}
} // namespace

extern "C" __attribute__((visibility("default"))) EffectRecord*
VSTPluginMain(HostCallback callback) {
    host = callback;
    if (!host(nullptr, hostcode::kVersion, 0, 0, nullptr, 0.0f)) return nullptr;
    record.magic = kEffectMagic;
    record.dispatcher = dispatch;
    record.setParameter = setParameter;
    record.getParameter = parameter;
    record.processReplacing = process;
    record.programCount = 1;
    record.parameterCount = 1;
    record.inputCount = 2;
    record.outputCount = 2;
    record.flags = kFlagHasEditor | kFlagCanReplace;
    record.ioRatio = 1.0f;
    return &record;
}
