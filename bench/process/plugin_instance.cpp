/*
 * Hosts one effect from a shared library. The constructor loads it, opens it, sets sample rate,
 * block size and program, gives every parameter a seeded value and only then switches it on.
 * process, setParameter and dispatch call through function pointers read from the record at the
 * layout's offsets. The destructor switches the effect off, closes it and unloads the library in
 * that order.
 */
#include "bench/process/plugin_instance.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "tests/support/record_access.h"

using namespace wire;

namespace {
constexpr int32_t kParameters = 30;

[[noreturn]] void fail(const char* what, const char* detail) {
    std::fprintf(stderr, "process_bench: %s: %s\n", what, detail ? detail : "");
    std::exit(1);
}
} // namespace

PluginInstance::PluginInstance(const char* path, int32_t maxBlock, unsigned seed) {
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) fail("cannot load the plug-in", dlerror());
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    if (!entry) fail("no entry point in", path);
    record = entry(&answerVersionOnly);
    if (!record) fail("the entry point created no effect", path);
    dispatch(op::kOpen, 0, 0, nullptr, 0.0f);
    dispatch(op::kSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(op::kSetBlockSize, 0, maxBlock, nullptr, 0.0f);
    dispatch(op::kSetProgram, 0, 1, nullptr, 0.0f);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> normalised(0.0f, 1.0f);
    // Every parameter index gets a value from the seeded generator, so one seed yields the same
    // bands in every instance, whichever library is loaded.
    for (int32_t index = 0; index < kParameters; ++index)
        setParameter(index, normalised(rng));
    dispatch(op::kSwitchOnOff, 0, 1, nullptr, 0.0f);
}

PluginInstance::~PluginInstance() {
    dispatch(op::kSwitchOnOff, 0, 0, nullptr, 0.0f);
    dispatch(op::kClose, 0, 0, nullptr, 0.0f);
    dlclose(library);
}

void PluginInstance::process(float** inputs, float** outputs, int32_t frames) {
    field<Process>(record, layout::kProcessAt)(record, inputs, outputs, frames);
}

void PluginInstance::setParameter(int32_t index, float value) {
    field<SetParameter>(record, layout::kSetParameterAt)(record, index, value);
}

PluginInstance::Bands PluginInstance::currentBands() {
    void* chunk = nullptr;
    const intptr_t size = dispatch(op::kGetChunk, 1, 0, &chunk, 0.0f);
    // A chunk of any size other than the program record ends the process, since the copy below
    // relies on the bands leading that record.
    if (size != intptr_t(sizeof(TarvicProgram)) || !chunk) fail("unexpected program chunk", "");
    Bands bands;
    std::memcpy(&bands, chunk, sizeof bands); // the bands lead the program record
    return bands;
}

intptr_t PluginInstance::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float option) {
    return field<Dispatch>(record, layout::kDispatchAt)(record, opcode, index, value, ptr, option);
}
