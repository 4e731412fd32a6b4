// The dispatcher as the host reaches it through the record: every opcode's answer, the ones
// that do nothing, out-of-range programs, null pointers, and the editor opcodes of an editor
// that is not open.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "editor/editor_rect.h"
#include "engine/tarvic.h"
#include "tests/support/recording_host.h"

namespace {
class DispatcherTest : public ::testing::Test {
  protected:
    RecordingHost host;
    std::unique_ptr<Tarvic> effect{new Tarvic(&RecordingHost::callback)};
    EffectRecord* record = effect->getEffectRecord();

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float option = 0.0f) {
        return record->dispatcher(record, opcode, index, value, ptr, option);
    }
    std::string textOf(int32_t opcode, int32_t index = 0) {
        char buffer[128];
        std::memset(buffer, 'x', sizeof buffer);
        dispatch(opcode, index, 0, buffer);
        return buffer;
    }
    std::vector<uint8_t> bank() {
        void* data = nullptr;
        intptr_t size = dispatch(23, 0, 0, &data);
        auto* bytes = static_cast<uint8_t*>(data);
        return {bytes, bytes + size};
    }
};
} // namespace

TEST_F(DispatcherTest, IdentityOpcodes) {
    char text[128];
    struct Case {
        int32_t opcode;
        intptr_t answer;
        const char* text;
    };
    for (Case c : {Case{45, 1, "Halvorn - Tarvic"}, Case{48, 1, "Halvorn - Tarvic"},
                   Case{47, 1, "Halvorn Audio"}}) {
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(c.answer, dispatch(c.opcode, 0, 0, text));
        EXPECT_STREQ(c.text, text);
    }
    EXPECT_EQ(1200, dispatch(49));
    EXPECT_EQ(2400, dispatch(58));
    EXPECT_EQ(1, dispatch(35));
    EXPECT_EQ(0x4E764566, dispatch(22, 77, 99, text, 3.0f));
    EXPECT_EQ(0, dispatch(52));
    EXPECT_EQ(-1, dispatch(63, 5, 0, text));
    EXPECT_EQ(96000, dispatch(73, 0, 96000));
}

TEST_F(DispatcherTest, CanDoAndAutomatable) {
    for (const char* text : {"receiveVstMidiEvent", "sizeWindow", "bypass", ""})
        EXPECT_EQ(0, dispatch(51, 0, 0, const_cast<char*>(text))) << text;
    for (int32_t index : {0, 29, 1000, -5})
        EXPECT_EQ(1, dispatch(26, index));
}

TEST_F(DispatcherTest, UnhandledOpcodesAnswerZeroAndChangeNothing) {
    dispatch(2, 0, 3);
    const auto before = bank();
    char buffer[256] = {};
    const int32_t unhandled[] = {
        9,  16, 17, 18, 20, 21, 25, 27, 28, 30, 31, 32,   33, 34,   36,        37,       38, 39,
        40, 41, 42, 43, 44, 46, 50, 53, 54, 55, 56, 57,   62, 64,   65,        66,       67, 68,
        70, 71, 72, 74, 75, 76, 77, 78, 79, 80, 81, 1000, -1, -100, INT32_MIN, INT32_MAX};
    for (int32_t opcode : unhandled)
        EXPECT_EQ(0, dispatch(opcode, 1, 1, buffer, 1.0f)) << opcode;
    EXPECT_EQ(before, bank());
    EXPECT_EQ(3, dispatch(3));
    EXPECT_TRUE(host.requests.empty() || host.requests.size() == 1); // only the version request
}

TEST_F(DispatcherTest, ProgramSelectionIgnoresIndicesOutsideTheBank) {
    dispatch(2, 0, 5);
    EXPECT_EQ(5, dispatch(3));
    const auto before = bank();
    for (intptr_t bad : {intptr_t(16), intptr_t(-1), intptr_t(1) << 40}) {
        EXPECT_EQ(0, dispatch(2, 0, bad));
        EXPECT_EQ(5, dispatch(3));
        EXPECT_EQ(before, bank());
    }
}

TEST_F(DispatcherTest, ProgramNamesAndParameterTexts) {
    dispatch(2, 0, 2);
    EXPECT_EQ("Init 3", textOf(5));
    dispatch(4, 0, 0, const_cast<char*>("Warm"));
    EXPECT_EQ("Warm", textOf(5));
    char name[64];
    EXPECT_EQ(1, dispatch(29, 2, 0, name));
    EXPECT_STREQ("Warm", name);
    EXPECT_EQ(0, dispatch(29, 16, 0, name));
    EXPECT_EQ("Q Factor 1", textOf(8, 10));
    EXPECT_EQ("Hz", textOf(6, 21));
    EXPECT_EQ("10.00", textOf(7, 12));
}

TEST_F(DispatcherTest, NullPointersFromTheHostAreAnsweredWithNothing) {
    for (int32_t opcode : {4, 5, 6, 7, 8, 23, 29, 45, 47, 48, 51})
        EXPECT_EQ(0, dispatch(opcode, 1, 0, nullptr)) << opcode;
    EXPECT_EQ(0, dispatch(69, 0, 0, nullptr));
    EXPECT_EQ(0, dispatch(24, 0, 13824, nullptr));
}

TEST_F(DispatcherTest, SpeakerArrangementQueryStoresNullInBothPlaces) {
    int dummy;
    void* input = &dummy;
    void* output = &dummy;
    EXPECT_EQ(0, dispatch(69, 0, reinterpret_cast<intptr_t>(&input), &output));
    EXPECT_EQ(nullptr, input);
    EXPECT_EQ(nullptr, output);
}

TEST_F(DispatcherTest, SampleRateAndBlockSizeAreStoredWithoutDesigning) {
    dispatch(2, 0, 1);
    const auto before = bank();
    dispatch(10, 0, 0, nullptr, 48000.0f);
    dispatch(11, 0, 256);
    EXPECT_EQ(48000.0f, effect->getSampleRate());
    EXPECT_EQ(256, effect->getBlockSize());
    EXPECT_EQ(before, bank());
}

TEST_F(DispatcherTest, SwitchingOffAndOnChangesNothing) {
    dispatch(2, 0, 1);
    host.requests.clear();
    const auto before = bank();
    EXPECT_EQ(0, dispatch(12, 0, 0));
    EXPECT_EQ(0, dispatch(12, 0, 1));
    EXPECT_EQ(before, bank());
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(DispatcherTest, TheEditorAnswersItsRectangleBeforeAnyOpen) {
    EXPECT_EQ(0x31, record->flags);
    EditorRect* rect = nullptr;
    ASSERT_EQ(1, dispatch(13, 0, 0, &rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(0, rect->top);
    EXPECT_EQ(0, rect->left);
    EXPECT_EQ(708, rect->bottom);
    EXPECT_EQ(673, rect->right);
}

TEST_F(DispatcherTest, AClosedEditorAndNullPointersAnswerZero) {
    host.requests.clear();
    EXPECT_EQ(0, dispatch(13, 0, 0, nullptr));
    int parent = 0;
    // Close, idle and the key opcodes on an editor that is not open.
    for (int32_t opcode : {15, 19, 59, 60})
        EXPECT_EQ(0, dispatch(opcode, 'a', 1, &parent, 2.0f)) << opcode;
    EXPECT_TRUE(host.requests.empty());
}

TEST_F(DispatcherTest, ChunkOpcodesCarryTheirSizes) {
    void* data = nullptr;
    EXPECT_EQ(864, dispatch(23, 1, 0, &data));
    EXPECT_EQ(13824, dispatch(23, 0, 0, &data));
    std::vector<uint8_t> chunk(bank());
    EXPECT_EQ(13824, dispatch(24, 0, 13824, chunk.data()));
    EXPECT_EQ(864, dispatch(24, 1, 864, chunk.data()));
    EXPECT_EQ(0, dispatch(24, 1, 13824, chunk.data()));
}
