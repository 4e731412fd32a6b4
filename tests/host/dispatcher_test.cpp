// The dispatcher as the host reaches it through the record: every opcode's answer, the ones
// that do nothing, out-of-range programs, null pointers, and the editor opcodes of an editor
// that is not open.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/editor_rect.h"
#include "engine/tarvic.h"
#include "tests/support/interface_numbers.h"
#include "tests/support/recording_host.h"

using namespace wire;

namespace {
// The host member is declared before the effect, so it is constructed first and already exists
// when the effect is built with its callback. Tests reach the effect only through
// record->dispatcher, as a host does.
class DispatcherTest : public ::testing::Test {
  protected:
    RecordingHost host;
    std::unique_ptr<Tarvic> effect{new Tarvic(&RecordingHost::callback)};
    // This relies on declaration order: effect is initialised before record reads it.
    EffectRecord* record = effect->getEffectRecord();

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float option = 0.0f) {
        return record->dispatcher(record, opcode, index, value, ptr, option);
    }
    // The 'x' prefill makes an opcode that writes nothing show up as x's rather than as an empty
    // string.
    std::string textOf(int32_t opcode, int32_t index = 0) {
        char buffer[128];
        std::memset(buffer, 'x', sizeof buffer);
        dispatch(opcode, index, 0, buffer);
        return buffer;
    }
    // Copies the bank chunk, whose pointer refers to live data, so before-and-after comparisons
    // hold a real snapshot.
    std::vector<uint8_t> bank() {
        void* data = nullptr;
        intptr_t size = dispatch(op::kGetChunk, 0, 0, &data);
        auto* bytes = static_cast<uint8_t*>(data);
        return {bytes, bytes + size};
    }
};

// The opcodes that this effect leaves to the defaults, besides the legacy and offline ones.
constexpr int32_t kAnsweredByDefault[] = {
    op::kProcessEvents,
    op::kParameterFromText,
    op::kGetInputProperties,
    op::kGetOutputProperties,
    op::kVariableSizeProcess,
    op::kSetChannelLayouts,
    op::kSetBypass,
    op::kVendorSpecific,
    op::kGetParameterProperties,
    op::kGetMidiProgramName,
    op::kGetMidiProgramCategory,
    op::kMidiProgramsChanged,
    op::kGetMidiKeyName,
    op::kBeginProgramChange,
    op::kEndProgramChange,
    op::kShellNextPlugin,
    op::kStartProcessing,
    op::kStopProcessing,
    op::kSetPanLaw,
    op::kBeginBankLoad,
    op::kBeginProgramLoad,
    op::kSetProcessingPrecision,
    op::kGetMidiInputChannels,
    op::kGetMidiOutputChannels,
};

// Every opcode the effect answers 0 to, and numbers outside the interface.
std::vector<int32_t> unhandledOpcodes() {
    // Collects the default-answered, legacy and offline opcodes, then adds numbers just past the
    // last opcode, negatives and both 32-bit extremes.
    std::vector<int32_t> opcodes(std::begin(kAnsweredByDefault), std::end(kAnsweredByDefault));
    opcodes.insert(opcodes.end(), std::begin(op::kLegacy), std::end(op::kLegacy));
    opcodes.insert(opcodes.end(), std::begin(op::kOffline), std::end(op::kOffline));
    for (int32_t outside : {op::kLast + 1, op::kLast + 2, 1000, -1, -100, INT32_MIN, INT32_MAX})
        opcodes.push_back(outside);
    return opcodes;
}
} // namespace

// Each name query answers 1 and writes its string. kIdentify answers the same value whatever its
// arguments are. kAnnounceTotalSamples echoes its value.
TEST_F(DispatcherTest, IdentityOpcodes) {
    char text[128];
    struct Case {
        int32_t opcode;
        intptr_t answer;
        const char* text;
    };
    for (Case c : {Case{op::kGetEffectName, 1, "Halvorn - Tarvic"},
                   Case{op::kGetProductName, 1, "Halvorn - Tarvic"},
                   Case{op::kGetVendorName, 1, "Halvorn Audio"}}) {
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(c.answer, dispatch(c.opcode, 0, 0, text));
        EXPECT_STREQ(c.text, text);
    }
    EXPECT_EQ(1200, dispatch(op::kGetVendorVersion));
    EXPECT_EQ(kInterfaceVersion, dispatch(op::kGetInterfaceVersion));
    EXPECT_EQ(1, dispatch(op::kGetCategory));
    EXPECT_EQ(kIdentification, dispatch(op::kIdentify, 77, 99, text, 3.0f));
    EXPECT_EQ(0, dispatch(op::kGetTailSize));
    EXPECT_EQ(-1, dispatch(op::kGetCurrentMidiProgram, 5, 0, text));
    EXPECT_EQ(96000, dispatch(op::kAnnounceTotalSamples, 0, 96000));
}

// Every string tried, including the empty one, is refused. Every index is reported automatable,
// even 1000 and -5.
TEST_F(DispatcherTest, CanDoAndAutomatable) {
    for (const char* text : {"receiveVstMidiEvent", "sizeWindow", "bypass", ""})
        EXPECT_EQ(0, dispatch(op::kCanDo, 0, 0, const_cast<char*>(text))) << text;
    for (int32_t index : {0, 29, 1000, -5})
        EXPECT_EQ(1, dispatch(op::kIsParameterAutomatable, index));
}

// Program 3 is selected first, so the check also covers the current program staying put.
TEST_F(DispatcherTest, UnhandledOpcodesAnswerZeroAndChangeNothing) {
    dispatch(op::kSetProgram, 0, 3);
    const auto before = bank();
    char buffer[256] = {};
    for (int32_t opcode : unhandledOpcodes())
        EXPECT_EQ(0, dispatch(opcode, 1, 1, buffer, 1.0f)) << opcode;
    EXPECT_EQ(before, bank());
    EXPECT_EQ(3, dispatch(op::kGetProgram));
    // At most one host request is allowed: the version request the effect may send while it is
    // built.
    EXPECT_TRUE(host.requests.empty() || host.requests.size() == 1); // only the version request
}

TEST_F(DispatcherTest, ProgramSelectionIgnoresIndicesOutsideTheBank) {
    dispatch(op::kSetProgram, 0, 5);
    EXPECT_EQ(5, dispatch(op::kGetProgram));
    const auto before = bank();
    // 2^40 has zero low 32 bits. If it were truncated it would select program 0, so it must be
    // refused like 16 and -1.
    for (intptr_t bad : {intptr_t(16), intptr_t(-1), intptr_t(1) << 40}) {
        EXPECT_EQ(0, dispatch(op::kSetProgram, 0, bad));
        EXPECT_EQ(5, dispatch(op::kGetProgram));
        EXPECT_EQ(before, bank());
    }
}

TEST_F(DispatcherTest, ProgramNamesAndParameterTexts) {
    dispatch(op::kSetProgram, 0, 2);
    EXPECT_EQ("Init 3", textOf(op::kGetProgramName));
    dispatch(op::kSetProgramName, 0, 0, const_cast<char*>("Warm"));
    EXPECT_EQ("Warm", textOf(op::kGetProgramName));
    char name[64];
    EXPECT_EQ(1, dispatch(op::kGetProgramNameAt, 2, 0, name));
    EXPECT_STREQ("Warm", name);
    EXPECT_EQ(0, dispatch(op::kGetProgramNameAt, 16, 0, name));
    // Parameter 10 is the first Q and parameter 21 is in Hz, placing the Q and frequency blocks
    // above the ten gains. The default Q of 10 shows with two decimals.
    EXPECT_EQ("Q Factor 1", textOf(op::kGetParameterName, 10));
    EXPECT_EQ("Hz", textOf(op::kGetParameterUnit, 21));
    EXPECT_EQ("10.00", textOf(op::kGetParameterText, 12));
}

// Every pointer-taking opcode answers 0 to a null pointer. So does kSetChunk, even with the exact
// bank size.
TEST_F(DispatcherTest, NullPointersFromTheHostAreAnsweredWithNothing) {
    for (int32_t opcode :
         {op::kSetProgramName, op::kGetProgramName, op::kGetParameterUnit, op::kGetParameterText,
          op::kGetParameterName, op::kGetChunk, op::kGetProgramNameAt, op::kGetEffectName,
          op::kGetVendorName, op::kGetProductName, op::kCanDo})
        EXPECT_EQ(0, dispatch(opcode, 1, 0, nullptr)) << opcode;
    EXPECT_EQ(0, dispatch(op::kGetChannelLayouts, 0, 0, nullptr));
    EXPECT_EQ(0, dispatch(op::kSetChunk, 0, 13824, nullptr));
}

// Both the pointer passed in value and the one in ptr are overwritten with null.
TEST_F(DispatcherTest, SpeakerArrangementQueryStoresNullInBothPlaces) {
    int dummy;
    void* input = &dummy;
    void* output = &dummy;
    EXPECT_EQ(0, dispatch(op::kGetChannelLayouts, 0, reinterpret_cast<intptr_t>(&input), &output));
    EXPECT_EQ(nullptr, input);
    EXPECT_EQ(nullptr, output);
}

// The bank is unchanged after the rate changes, so the bands are not redesigned by this call.
TEST_F(DispatcherTest, SampleRateAndBlockSizeAreStoredWithoutDesigning) {
    dispatch(op::kSetProgram, 0, 1);
    const auto before = bank();
    dispatch(op::kSetSampleRate, 0, 0, nullptr, 48000.0f);
    dispatch(op::kSetBlockSize, 0, 256);
    EXPECT_EQ(48000.0f, effect->getSampleRate());
    EXPECT_EQ(256, effect->getBlockSize());
    EXPECT_EQ(before, bank());
}

// Switching off and on answers 0, keeps every byte of the bank, and sends the host nothing.
TEST_F(DispatcherTest, SwitchingOffAndOnChangesNothing) {
    dispatch(op::kSetProgram, 0, 1);
    host.requests.clear();
    const auto before = bank();
    EXPECT_EQ(0, dispatch(op::kSwitchOnOff, 0, 0));
    EXPECT_EQ(0, dispatch(op::kSwitchOnOff, 0, 1));
    EXPECT_EQ(before, bank());
    EXPECT_TRUE(host.requests.empty());
}

// The flags are exactly these three. The rectangle is available before any open: 673 wide, 708
// tall.
TEST_F(DispatcherTest, TheEditorAnswersItsRectangleBeforeAnyOpen) {
    EXPECT_EQ(flag::kHasEditor | flag::kReplacing | flag::kProgramChunks, record->flags);
    EditorRect* rect = nullptr;
    ASSERT_EQ(1, dispatch(op::kEditorGetRect, 0, 0, &rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(0, rect->top);
    EXPECT_EQ(0, rect->left);
    EXPECT_EQ(708, rect->bottom);
    EXPECT_EQ(673, rect->right);
}

// With the editor not open, a null rect pointer and the close, idle and key opcodes all answer 0
// without any host request.
TEST_F(DispatcherTest, AClosedEditorAndNullPointersAnswerZero) {
    host.requests.clear();
    EXPECT_EQ(0, dispatch(op::kEditorGetRect, 0, 0, nullptr));
    int parent = 0;
    // Close, idle and the key opcodes on an editor that is not open.
    for (int32_t opcode : {op::kEditorClose, op::kEditorIdle, op::kEditorKeyDown, op::kEditorKeyUp})
        EXPECT_EQ(0, dispatch(opcode, 'a', 1, &parent, 2.0f)) << opcode;
    EXPECT_TRUE(host.requests.empty());
}

// Index 1 selects one program (864 bytes) and 0 the bank (13824 bytes). A load is taken only when
// its size matches the kind, so a single with the bank size answers 0.
TEST_F(DispatcherTest, ChunkOpcodesCarryTheirSizes) {
    void* data = nullptr;
    EXPECT_EQ(864, dispatch(op::kGetChunk, 1, 0, &data));
    EXPECT_EQ(13824, dispatch(op::kGetChunk, 0, 0, &data));
    std::vector<uint8_t> chunk(bank());
    EXPECT_EQ(13824, dispatch(op::kSetChunk, 0, 13824, chunk.data()));
    EXPECT_EQ(864, dispatch(op::kSetChunk, 1, 864, chunk.data()));
    EXPECT_EQ(0, dispatch(op::kSetChunk, 1, 13824, chunk.data()));
}

// A 64-bit host passes sizes, block sizes and modes as pointer-sized values. One that does not
// fit in 32 bits is never taken for its low 32 bits: 2^32 + 13824 is not the bank's size.
TEST_F(DispatcherTest, PointerSizedValuesBeyondThirtyTwoBitsAreNeverCutDown) {
    // With high = 2^32, high + 13824 has low bits 13824, and INT64_MIN + 864 has low bits 864. A
    // cut to 32 bits would accept each as a valid size.
    const intptr_t high = intptr_t(1) << 32;
    dispatch(op::kSetProgram, 0, 3);
    std::vector<uint8_t> other(13824, 0);
    for (intptr_t size : {high + 13824, high + 864, -high + 13824, intptr_t(INT64_MIN) + 864}) {
        for (int32_t single : {0, 1}) {
            const auto before = bank();
            EXPECT_EQ(0, dispatch(op::kSetChunk, single, size, other.data())) << size;
            EXPECT_EQ(before, bank()) << size;
        }
    }
    dispatch(op::kSetBlockSize, 0, 512);
    // 2^32 + 256 is ignored rather than read as 256, so the block size stays 512.
    dispatch(op::kSetBlockSize, 0, high + 256);
    EXPECT_EQ(512, effect->getBlockSize());
    EXPECT_EQ(0, dispatch(op::kSetKnobMode, 0, high + 1));
    // The full 64-bit value is echoed back, not its low 32 bits.
    EXPECT_EQ(high + 96000, dispatch(op::kAnnounceTotalSamples, 0, high + 96000));
}
