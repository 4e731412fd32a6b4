// Processing through tarvic.dll's record is bit for bit the plain band-after-band cascade over
// the bands the effect reports in its own program chunk: the parameters are set and the audio
// is run only through the record, whichever vector kernel the library chose for this processor.
// Pointer-sized answers and buffers that lie above 4 GB pass whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/band_usability.h"
#include "engine/tarvic_program.h"
#include "tests/engine/plain_cascade.h"
#include "tests/support/record_access.h"

using namespace wire;

namespace {

intptr_t versionAnswer = kInterfaceVersion;
intptr_t answerVersion(void*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == request::kVersion ? versionAnswer : 0;
}

// Memory from the top of the address space, far above 4 GB in a 64-bit process.
struct HighMemory {
    explicit HighMemory(size_t size)
        : bytes(static_cast<uint8_t*>(VirtualAlloc(
              nullptr, size, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE))) {}
    ~HighMemory() { VirtualFree(bytes, 0, MEM_RELEASE); }
    uint8_t* bytes;
};

class RecordProcessing : public ::testing::Test {
  protected:
    void SetUp() override {
        versionAnswer = kInterfaceVersion;
        library = LoadLibraryA(TARVIC_PLUGIN_PATH);
        ASSERT_NE(nullptr, library);
        entry = reinterpret_cast<Entry>(
            reinterpret_cast<void*>(GetProcAddress(library, "VSTPluginMain")));
        ASSERT_NE(nullptr, entry);
    }
    void TearDown() override {
        if (record) dispatch(op::kClose);
        FreeLibrary(library);
    }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
        return field<Dispatch>(record, layout::kDispatchAt)(record, opcode, index, value, ptr,
                                                            0.0f);
    }

    HMODULE library = nullptr;
    Entry entry = nullptr;
    void* record = nullptr;
};

} // namespace

TEST_F(RecordProcessing, BlocksMatchThePlainCascadeOverTheReportedBands) {
    record = entry(&answerVersion);
    ASSERT_NE(nullptr, record);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    field<Dispatch>(record, layout::kDispatchAt)(record, op::kSetSampleRate, 0, 0, nullptr,
                                                 48000.0f);
    dispatch(op::kSetProgram, 0, 3);
    for (int32_t index = 0; index < 30; ++index)
        field<SetParameter>(record, layout::kSetParameterAt)(record, index, unit(rng));

    for (int32_t frames : {1, 7, 64, 333, 1024, 4096}) {
        void* chunk = nullptr;
        ASSERT_EQ(864, dispatch(op::kGetChunk, 1, 0, &chunk));
        TarvicProgram expected;
        std::memcpy(&expected, chunk, sizeof expected);

        std::vector<float> inL(frames), inR(frames), outL(frames), outR(frames);
        for (int32_t i = 0; i < frames; ++i) {
            inL[i] = unit(rng) * 2.0f - 1.0f;
            inR[i] = unit(rng) * 2.0f - 1.0f;
        }
        std::vector<float> refL = inL, refR = inR;
        plain::filterCascade(expected.bands, refL.data(), refR.data(), frames,
                             [](const EqBand& band) { return !isUsableBand(band); });

        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        field<Process>(record, layout::kProcessAt)(record, in, out, frames);
        EXPECT_EQ(0, std::memcmp(refL.data(), outL.data(), frames * sizeof(float))) << frames;
        EXPECT_EQ(0, std::memcmp(refR.data(), outR.data(), frames * sizeof(float))) << frames;
    }
}

TEST_F(RecordProcessing, AVersionAnswerBeyond32BitsIsNotZero) {
    versionAnswer = intptr_t(1) << 32; // all low 32 bits clear
    record = entry(&answerVersion);
    EXPECT_NE(nullptr, record);
}

TEST_F(RecordProcessing, BuffersAbove4GBReachTheEffectWhole) {
    record = entry(&answerVersion);
    ASSERT_NE(nullptr, record);
    HighMemory high(1 << 16);
    ASSERT_NE(nullptr, high.bytes);
    ASSERT_GT(reinterpret_cast<uintptr_t>(high.bytes), uintptr_t(0xFFFFFFFF));

    // A bank chunk read from memory above 4 GB, a program name and the editor's rectangle
    // written there.
    void* bank = nullptr;
    ASSERT_EQ(13824, dispatch(op::kGetChunk, 0, 0, &bank));
    std::memcpy(high.bytes, bank, 13824);
    std::strcpy(reinterpret_cast<char*>(high.bytes) + 864 * 2 + 840, "High");
    EXPECT_EQ(13824, dispatch(op::kSetChunk, 0, 13824, high.bytes));
    char* name = reinterpret_cast<char*>(high.bytes) + 20000;
    dispatch(op::kGetProgramNameAt, 2, 0, name);
    EXPECT_STREQ("High", name);

    auto** rect = reinterpret_cast<int16_t**>(high.bytes + 30000);
    ASSERT_EQ(1, dispatch(op::kEditorGetRect, 0, 0, rect));
    ASSERT_NE(nullptr, *rect);
    EXPECT_EQ(708, (*rect)[2]);
    EXPECT_EQ(673, (*rect)[3]);
}
