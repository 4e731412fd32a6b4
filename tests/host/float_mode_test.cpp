// Hosts run their audio threads in floating-point modes of their own, often with flush-to-zero
// and denormals-are-zero set. Process must still filter exactly, and hand the thread back in the
// host's mode. Seen as a host sees the plug-in: dlopen, the entry point and the record.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "tests/support/record_access.h"

using namespace wire;

namespace {

constexpr unsigned kFlushToZero = 0x8000, kDenormalsAreZero = 0x40, kTowardZero = 0x6000;
constexpr unsigned kStickyFlags = 0x3F;

// One effect with every band designed, its state kept as program chunk bytes.
class Effect {
  public:
    explicit Effect(void* library) {
        record = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"))(&answerVersionOnly);
        dispatch(op::kSetSampleRate, 0, 0, nullptr, 44100.0f);
        dispatch(op::kSetProgram, 0, 2);
        for (int32_t index = 0; index < 30; ++index)
            field<SetParameter>(record, layout::kSetParameterAt)(record, index,
                                                                 0.1f + 0.027f * index);
        dispatch(op::kSwitchOnOff, 0, 1);
    }
    ~Effect() { dispatch(op::kClose); }

    std::vector<uint8_t> program() {
        void* chunk = nullptr;
        const intptr_t size = dispatch(op::kGetChunk, 1, 0, &chunk);
        const auto* bytes = static_cast<const uint8_t*>(chunk);
        return {bytes, bytes + size};
    }
    void load(std::vector<uint8_t> program) {
        dispatch(op::kSetChunk, 1, intptr_t(program.size()), program.data());
    }
    void process(float** in, float** out, int32_t frames) {
        field<Process>(record, layout::kProcessAt)(record, in, out, frames);
    }

  private:
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float option = 0.0f) {
        return field<Dispatch>(record, layout::kDispatchAt)(record, opcode, index, value, ptr,
                                                            option);
    }
    void* record = nullptr;
};

// A quiet sound fading on into the subnormal range, where flushing and other roundings show.
std::vector<float> fadingSignal(size_t frames, double phase) {
    std::vector<float> signal(frames);
    for (size_t i = 0; i < frames; ++i)
        signal[i] =
            float(std::sin(0.05 * double(i) + phase) * 1e-35 * std::pow(10.0, -double(i) / 200.0));
    return signal;
}

struct Outcome {
    std::vector<float> left, right;
    std::vector<uint8_t> program; // the bands' history after the last block
    bool modeKept = true;         // the thread's mode after every call was the one it set
};

// On a thread of its own in the given mode, as a host's audio thread: blocks of mixed
// lengths, separate input and output buffers.
Outcome processOnThread(Effect& effect, unsigned mode) {
    Outcome run;
    // Made here, in the default mode: the host's mode would change the signal itself.
    const std::vector<float> inLeft = fadingSignal(1200, 0.0), inRight = fadingSignal(1200, 1.0);
    std::thread audio([&] {
        _mm_setcsr(mode);
        run.left.resize(inLeft.size()), run.right.resize(inRight.size());
        size_t at = 0;
        for (int32_t frames : {1, 5, 64, 300, 830}) {
            float* in[2] = {const_cast<float*>(inLeft.data() + at),
                            const_cast<float*>(inRight.data() + at)};
            float* out[2] = {run.left.data() + at, run.right.data() + at};
            effect.process(in, out, frames);
            run.modeKept = run.modeKept && (_mm_getcsr() & ~kStickyFlags) == mode;
            at += size_t(frames);
        }
    });
    audio.join();
    run.program = effect.program();
    return run;
}
} // namespace

TEST(FloatMode, ProcessFiltersExactlyAndKeepsTheHostsModeOnAFlushingThread) {
    void* library = dlopen(TARVIC_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    {
        Effect effect(library);
        const std::vector<uint8_t> start = effect.program();
        const unsigned defaultMode = _mm_getcsr() & ~kStickyFlags;
        // Every run starts from the same loaded program, designed on this thread.
        effect.load(start);
        const Outcome exact = processOnThread(effect, defaultMode);

        size_t subnormals = 0;
        for (float v : exact.left)
            subnormals += std::fpclassify(v) == FP_SUBNORMAL;
        ASSERT_GT(subnormals, 100u) << "the output must reach the subnormal range to be a test";

        const unsigned hostModes[] = {defaultMode | kFlushToZero | kDenormalsAreZero,
                                      defaultMode | kFlushToZero | kDenormalsAreZero | kTowardZero,
                                      defaultMode | kTowardZero};
        for (unsigned mode : hostModes) {
            effect.load(start);
            const Outcome host = processOnThread(effect, mode);
            EXPECT_EQ(0, std::memcmp(exact.left.data(), host.left.data(), 4 * exact.left.size()))
                << std::hex << mode;
            EXPECT_EQ(0, std::memcmp(exact.right.data(), host.right.data(), 4 * exact.left.size()))
                << std::hex << mode;
            EXPECT_EQ(exact.program, host.program) << std::hex << mode;
            EXPECT_TRUE(host.modeKept) << std::hex << mode;
        }
    }
    dlclose(library);
}
