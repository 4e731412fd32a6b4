// The built plug-in as a host sees it: loaded with dlopen, created through its exported entry
// point, and reached only through the bytes of the record it returns. Nothing of the
// plug-in's own headers is used here; the interface's numbers are the tests' own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/record_access.h"

using namespace wire;

namespace {

// One host callback as the plug-in made it: the record pointer it passed (null while the effect is
// still being created), the request code, index, value and float option. The pointer argument is
// not kept.
struct Request {
    void* record;
    int32_t code, index;
    intptr_t value;
    float option;
};
// Every callback in the order it arrived, shared by all tests through hostCallback; SetUp clears
// it so each test counts only its own requests.
std::vector<Request> requests;
// The answer hostCallback gives to a version request. Tests set it to 0 to make creation refuse,
// and SetUp restores kInterfaceVersion before each test.
intptr_t versionAnswer = kInterfaceVersion;

// Logs each call, then answers only the version request, with versionAnswer, and every other code
// with 0, so a test can count what the plug-in asked and decide whether creation goes ahead.
intptr_t hostCallback(void* record, int32_t code, int32_t index, intptr_t value, void*,
                      float option) {
    requests.push_back({record, code, index, value, option});
    return code == request::kVersion ? versionAnswer : 0;
}

// Loads the built library fresh for each test and finds its entry point; create() then makes one
// effect, whose record TearDown closes unless the test closed it itself and cleared record.
class PluginTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here instead
        // of partway through a test.
        library = dlopen(TARVIC_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library) << dlerror();
        entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
        ASSERT_NE(nullptr, entry);
        // The shared callback state is reset on every SetUp because an earlier test may have left
        // requests behind or set versionAnswer to 0.
        requests.clear();
        versionAnswer = kInterfaceVersion;
    }
    // The effect is closed before the library is unloaded, since close runs code inside the
    // library. A failed SetUp leaves library or entry null, which both checks allow for.
    void TearDown() override {
        if (record) dispatch(op::kClose);
        if (library) dlclose(library);
    }
    // The entry point asks the host for its version first; with the default answer it returns a
    // record, and the ASSERT ends the test if it does not.
    void create() {
        record = entry(&hostCallback);
        ASSERT_NE(nullptr, record);
    }
    // Reads the dispatcher pointer out of the record at its layout offset on every call and passes
    // the record back as the first argument, as a host does. The defaults cover opcodes that need
    // no arguments.
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float option = 0.0f) {
        return field<Dispatch>(record, layout::kDispatchAt)(record, opcode, index, value, ptr,
                                                            option);
    }

    void* library = nullptr;
    Entry entry = nullptr;
    void* record = nullptr;
};
} // namespace

// The legacy name must also be exported and, given a version answer of 0, must refuse with null
// just as the entry point does. The C++ symbol looked up last must not be visible, so the library
// exposes its entry points but not that internal function.
TEST_F(PluginTest, ExportsTheEntryPointUnderBothNames) {
    EXPECT_EQ(dlsym(library, "main") != nullptr, true);
    versionAnswer = 0;
    auto legacy = reinterpret_cast<Entry>(dlsym(library, "main"));
    EXPECT_EQ(nullptr, legacy(&hostCallback));
    EXPECT_EQ(nullptr, dlsym(library, "_ZN6Tarvic7processEPPfS1_i"));
}

// Creation makes exactly one callback, the version request, with no record yet and index and value
// 0. An answer of 0 makes the entry point return null without asking anything more.
TEST_F(PluginTest, VersionRequestComesFirstWithNullRecordAndZeroRefuses) {
    versionAnswer = 0;
    EXPECT_EQ(nullptr, entry(&hostCallback));
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(nullptr, requests[0].record);
    EXPECT_EQ(request::kVersion, requests[0].code);
    EXPECT_EQ(0, requests[0].index);
    EXPECT_EQ(0, requests[0].value);
}

TEST_F(PluginTest, RecordBytesDescribeTheEffect) {
    create();
    const uint8_t magicBytes[4] = {0x50, 0x74, 0x73, 0x56}; // kMagic, little-endian
    EXPECT_EQ(0, std::memcmp(record, magicBytes, 4));
    // Each of the six function slots must be filled; the offset is printed so a failure names the
    // empty slot.
    for (size_t offset : {layout::kDispatchAt, layout::kAccumulateAt, layout::kSetParameterAt,
                          layout::kGetParameterAt, layout::kProcessAt, layout::kProcessDoubleAt})
        EXPECT_NE(nullptr, field<void*>(record, offset)) << offset;
    EXPECT_EQ(16, field<int32_t>(record, layout::kProgramCountAt));
    EXPECT_EQ(30, field<int32_t>(record, layout::kParameterCountAt));
    EXPECT_EQ(2, field<int32_t>(record, layout::kInputCountAt));
    EXPECT_EQ(2, field<int32_t>(record, layout::kOutputCountAt));
    EXPECT_EQ(flag::kHasEditor | flag::kReplacing | flag::kProgramChunks,
              field<int32_t>(record, layout::kFlagsAt));
    EXPECT_EQ(0, field<intptr_t>(record, layout::kReserved1At));
    EXPECT_EQ(0, field<intptr_t>(record, layout::kReserved2At));
    EXPECT_EQ(0, field<int32_t>(record, layout::kInitialDelayAt));
    EXPECT_EQ(1.0f, field<float>(record, layout::kIoRatioAt));
    EXPECT_NE(nullptr, field<void*>(record, layout::kObjectAt));
    EXPECT_EQ(nullptr, field<void*>(record, layout::kHostPointerAt));
    EXPECT_EQ(0x33786E39, field<int32_t>(record, layout::kUniqueIdAt));
    EXPECT_EQ(1, field<int32_t>(record, layout::kVersionAt));
    // The tail of the record, kSize - kFutureAt bytes from kFutureAt to the end, must be entirely
    // zero.
    const std::vector<uint8_t> zeros(layout::kSize - layout::kFutureAt, 0);
    EXPECT_EQ(0, std::memcmp(static_cast<uint8_t*>(record) + layout::kFutureAt, zeros.data(),
                             zeros.size()));
    // Only the version request from creation: filling in the record asks the host nothing.
    EXPECT_EQ(1u, requests.size());
}

TEST_F(PluginTest, DispatcherAndParametersThroughTheRecord) {
    create();
    char text[64];
    // The effect name is copied into the caller's buffer, and the call answers 1.
    EXPECT_EQ(1, dispatch(op::kGetEffectName, 0, 0, text));
    EXPECT_STREQ("Halvorn - Tarvic", text);
    EXPECT_EQ(kIdentification, dispatch(op::kIdentify));
    // Both -1 and one past op::kLast fall outside the known opcodes and answer 0.
    EXPECT_EQ(0, dispatch(-1));
    EXPECT_EQ(0, dispatch(op::kLast + 1));
    auto set = field<SetParameter>(record, layout::kSetParameterAt);
    auto get = field<GetParameter>(record, layout::kGetParameterAt);
    // Parameter 0 starts at 0.6 normalised. Once set to 1.0 it reads back exactly, and its text at
    // that value is 24.
    EXPECT_FLOAT_EQ(0.6f, get(record, 0));
    set(record, 0, 1.0f);
    EXPECT_EQ(1.0f, get(record, 0));
    dispatch(op::kGetParameterText, 0, 0, text);
    EXPECT_STREQ("24", text);
    dispatch(op::kGetParameterName, 29, 0, text);
    EXPECT_STREQ("Centre Frequency 10", text);
    EXPECT_EQ(1u, requests.size()); // host parameter changes send nothing back
}

// Hosts that select no program show what the effect reports right after creation: the first
// program's settings, as its selection reports them. Nothing is designed by that, so a fresh
// effect still passes audio through exactly.
TEST_F(PluginTest, AFreshEffectReportsTheFirstProgramAndPassesAudioThrough) {
    create();
    auto get = field<GetParameter>(record, layout::kGetParameterAt);
    std::vector<float> fresh;
    std::vector<std::string> freshTexts;
    char text[64];
    for (int32_t index = 0; index < 30; ++index) {
        fresh.push_back(get(record, index));
        dispatch(op::kGetParameterText, index, 0, text);
        freshTexts.push_back(text);
    }
    // Two sample texts pin down what the fresh effect reports: parameter 20 reads 20 and parameter
    // 29 reads 10240.
    EXPECT_EQ(freshTexts[20], "20");
    EXPECT_EQ(freshTexts[29], "10240");

    std::vector<float> inL(4096), inR(4096), outL(4096), outR(4096);
    for (int i = 0; i < 4096; ++i) {
        inL[i] = float(std::sin(i * 0.013)) * 0.8f;
        inR[i] = float(std::cos(i * 0.29)) * 1e-39f; // subnormal too
    }
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    field<Process>(record, layout::kProcessAt)(record, in, out, 4096);
    // The right channel's values near 1e-39 lie below the smallest normal float. A byte-for-byte
    // match therefore shows the fresh effect neither filters the audio nor flushes those values to
    // zero.
    EXPECT_EQ(0, std::memcmp(inL.data(), outL.data(), inL.size() * sizeof(float)));
    EXPECT_EQ(0, std::memcmp(inR.data(), outR.data(), inR.size() * sizeof(float)));

    // The value argument carries the program number. Selecting program 0 explicitly must reproduce
    // the values and texts taken before any selection.
    dispatch(op::kSetProgram, 0, 0);
    for (int32_t index = 0; index < 30; ++index) {
        EXPECT_EQ(fresh[index], get(record, index)) << index;
        dispatch(op::kGetParameterText, index, 0, text);
        EXPECT_EQ(freshTexts[index], text) << index;
    }
}

TEST_F(PluginTest, ChunksThroughTheGetAndSetChunkOpcodes) {
    create();
    // Selects program 4 through the value argument; its stored name reads back below as Init 5.
    dispatch(op::kSetProgram, 0, 4);
    void* bank = nullptr;
    void* single = nullptr;
    // Index 0 asks for the whole bank and index 1 for the current program. 13824 bytes is 16
    // programs of 864 bytes each.
    ASSERT_EQ(13824, dispatch(op::kGetChunk, 0, 0, &bank));
    ASSERT_EQ(864, dispatch(op::kGetChunk, 1, 0, &single));
    // The single-program chunk points into the bank buffer at 4 × 864, so both answers share one
    // buffer laid out program by program.
    EXPECT_EQ(static_cast<uint8_t*>(bank) + 4 * 864, single);
    std::vector<uint8_t> saved(static_cast<uint8_t*>(bank), static_cast<uint8_t*>(bank) + 13824);
    // A program's name starts at byte 840 of its 864-byte slot.
    EXPECT_EQ("Init 5", std::string(reinterpret_cast<char*>(saved.data()) + 4 * 864 + 840));
    // Renames program 7 in the copy at byte 7 × 864 + 840 = 6888, then loads the whole copy back.
    // setChunk answers with the size it accepted.
    std::strcpy(reinterpret_cast<char*>(saved.data()) + 864 * 7 + 840, "Restored");
    EXPECT_EQ(13824, dispatch(op::kSetChunk, 0, 13824, saved.data()));
    char name[64];
    dispatch(op::kGetProgramNameAt, 7, 0, name);
    EXPECT_STREQ("Restored", name);
    // A size one byte short of a full bank is refused with 0.
    EXPECT_EQ(0, dispatch(op::kSetChunk, 0, 13823, saved.data()));
}

// With parameter 5 at full, accumulate and double-precision processing must leave their outputs
// untouched, while replacing processing writes boosted samples.
TEST_F(PluginTest, ReplacingProcessFiltersAndTheOtherTwoLeaveOutputsAlone) {
    create();
    dispatch(op::kSetProgram, 0, 0);
    auto set = field<SetParameter>(record, layout::kSetParameterAt);
    set(record, 5, 1.0f); // +24 dB around 640 Hz
    // The outputs are prefilled with 7.0 so that any write by the non-replacing calls would show.
    std::vector<float> inL(512), inR(512), outL(512, 7.0f), outR(512, 7.0f);
    for (int i = 0; i < 512; ++i)
        inL[i] = inR[i] = float(std::sin(i * 0.09));
    float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};

    // The copy taken before the accumulate call is what outL must still equal afterwards.
    const auto untouchedL = outL;
    field<Process>(record, layout::kAccumulateAt)(record, in, out, 512);
    EXPECT_EQ(untouchedL, outL);
    std::vector<double> dL(512, 3.0), dR(512, 3.0), dInL(512, 0.5), dInR(512, 0.5);
    double* dIn[2] = {dInL.data(), dInR.data()};
    double* dOut[2] = {dL.data(), dR.data()};
    field<ProcessDouble>(record, layout::kProcessDoubleAt)(record, dIn, dOut, 512);
    EXPECT_EQ(std::vector<double>(512, 3.0), dL);

    field<Process>(record, layout::kProcessAt)(record, in, out, 512);
    double peak = 0;
    for (float v : outL)
        peak = std::max(peak, double(std::fabs(v)));
    EXPECT_GT(peak, 4.0); // boosted well above the unit input
    // Both inputs carry the same sine, so identical outputs show that the two channels are
    // filtered alike.
    EXPECT_EQ(outL, outR);
}

// Two entry calls give two records with separate state: raising parameter 3 on the first leaves
// the second at its 0.6 default. Close answers 1 for each, and record is cleared so TearDown does
// not close it a second time.
TEST_F(PluginTest, CloseAnswersOneAndEachEntryCallMakesAnIndependentEffect) {
    create();
    void* second = entry(&hostCallback);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(record, second);
    field<SetParameter>(record, layout::kSetParameterAt)(record, 3, 1.0f);
    EXPECT_FLOAT_EQ(0.6f, field<GetParameter>(second, layout::kGetParameterAt)(second, 3));
    EXPECT_EQ(
        1, field<Dispatch>(second, layout::kDispatchAt)(second, op::kClose, 0, 0, nullptr, 0.0f));
    EXPECT_EQ(1, dispatch(op::kClose));
    record = nullptr;
}
