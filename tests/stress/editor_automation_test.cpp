// A host's habit: its user-interface thread opens, draws and closes the editor again and again
// while its audio thread processes blocks and automates parameters between them (setParameter,
// which moves the editor's controls). Run under ThreadSanitizer (make tsan) it shows that the
// two threads share nothing unguarded; in every build the audio comes out exactly as from a
// second effect fed the same automation and input with no editor open, and values automated on
// another thread reach the open editor's controls at its next idle, exactly as set.
// TARVIC_STRESS_SECONDS sets the duration (1 second by default).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "editor/editor.h"
#include "engine/tarvic.h"
#include "host/entry.h"
#include "platform/headless/headless.h"
#include "tests/support/interface_numbers.h"
#include "toolkit/controls/control.h"
#include "toolkit/views/frame.h"

namespace {

constexpr int32_t kFrames = 128;
constexpr int kLeastBlocks = 200;
constexpr int kLeastCycles = 20;

intptr_t quietHost(EffectRecord*, int32_t code, int32_t, intptr_t, void*, float) {
    return code == wire::request::kVersion ? wire::kInterfaceVersion : 0;
}

double stressSeconds() {
    const char* text = std::getenv("TARVIC_STRESS_SECONDS");
    return text ? std::atof(text) : 1.0;
}

intptr_t dispatch(EffectRecord* record, int32_t code, void* ptr = nullptr) {
    return record->dispatcher(record, code, 0, 0, ptr, 0.0f);
}

// Block `n` of the host's session: its automation, set before the block, and its input. Both
// follow from `n` alone, so a second effect can be fed the same.
void automateBefore(EffectRecord* record, long n) {
    std::mt19937 random(uint32_t(n) * 2654435761u);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    for (int changes = random() % 4; changes > 0; --changes)
        record->setParameter(record, int32_t(random() % 30), value(random));
}

void processBlock(EffectRecord* record, long n, std::vector<float>& out) {
    std::vector<float> left(kFrames), right(kFrames);
    for (int32_t i = 0; i < kFrames; ++i) {
        left[i] = 0.5f * std::sin(0.031f * float(i + n * kFrames));
        right[i] = 0.4f * std::sin(0.173f * float(i + n * kFrames));
    }
    float* channels[2] = {left.data(), right.data()};
    record->processReplacing(record, channels, channels, kFrames);
    out.insert(out.end(), left.begin(), left.end());
    out.insert(out.end(), right.begin(), right.end());
}

Editor* editorOf(EffectRecord* record) {
    return static_cast<Editor*>(static_cast<Tarvic*>(record->object)->getEditor());
}

// The value a control of the open editor holds, by tag.
float controlValue(EffectRecord* record, int32_t tag) {
    toolkit::CFrame* frame = editorOf(record)->getFrame();
    for (int32_t i = 0; frame && i < frame->countViews(); ++i)
        if (auto* control = dynamic_cast<toolkit::CControl*>(frame->getView(i)))
            if (control->getTag() == tag) return control->getValue();
    return NAN;
}

class EditorAutomationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::headless::reset();
        platform::headless::placeParent(&parent, platform::Point{100, 100});
    }
    void TearDown() override { platform::headless::reset(); }

    int parent = 0;
};

} // namespace

TEST_F(EditorAutomationTest, EditorOpenedAndClosedWhileAnotherThreadAutomatesAndProcesses) {
    EffectRecord* effect = VSTPluginMain(&quietHost);
    ASSERT_NE(effect, nullptr);
    std::atomic<bool> editorDone{false};
    std::atomic<long> blocks{0};
    std::vector<float> output;

    std::thread audio([&] {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(stressSeconds());
        for (long n = 0;; ++n) {
            if (n >= kLeastBlocks && editorDone.load() && std::chrono::steady_clock::now() > end)
                break;
            automateBefore(effect, n);
            processBlock(effect, n, output);
            blocks.store(n + 1);
        }
    });

    // The user-interface thread: open, a few of the host's idles (the first one paints, the
    // others redraw what the automation moved), close.
    int cycles = 0;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(stressSeconds());
    while (cycles < kLeastCycles || std::chrono::steady_clock::now() < end) {
        ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, &parent), 1);
        for (int idle = 0; idle < 3; ++idle) {
            dispatch(effect, wire::op::kEditorIdle);
            std::this_thread::yield();
        }
        dispatch(effect, wire::op::kEditorClose);
        ++cycles;
    }
    editorDone = true;
    audio.join();

    // A second effect with no editor, fed the same automation and the same input.
    EffectRecord* reference = VSTPluginMain(&quietHost);
    std::vector<float> expected;
    for (long n = 0; n < blocks.load(); ++n) {
        automateBefore(reference, n);
        processBlock(reference, n, expected);
    }
    ASSERT_EQ(output.size(), expected.size());
    size_t differing = 0;
    for (size_t i = 0; i < output.size(); ++i)
        differing += std::memcmp(&output[i], &expected[i], sizeof(float)) != 0;
    EXPECT_EQ(differing, 0u) << "of " << output.size() << " samples";
    RecordProperty("blocks", std::to_string(blocks.load()));
    RecordProperty("cycles", std::to_string(cycles));

    dispatch(effect, wire::op::kClose);
    dispatch(reference, wire::op::kClose);
}

// Parameters set on another thread while the editor is open: the controls take the values at
// the editor's next idle, as the host set them (not as the effect gives them back).
TEST_F(EditorAutomationTest, ValuesAutomatedOnAnotherThreadReachTheOpenEditorsControls) {
    EffectRecord* effect = VSTPluginMain(&quietHost);
    ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, &parent), 1);
    dispatch(effect, wire::op::kEditorIdle);
    std::vector<float> values;
    for (int32_t i = 0; i < 30; ++i)
        values.push_back(0.013f + 0.0331f * float((i * 11) % 30));
    std::thread automation([&] {
        for (int32_t i = 0; i < 30; ++i)
            effect->setParameter(effect, i, values[i]);
    });
    automation.join();
    dispatch(effect, wire::op::kEditorIdle);
    for (int32_t i = 0; i < 30; ++i) {
        EXPECT_EQ(controlValue(effect, i), values[i]) << "the slider or knob of " << i;
        EXPECT_EQ(controlValue(effect, i + 30), values[i]) << "the value field of " << i;
    }
    dispatch(effect, wire::op::kEditorClose);
    dispatch(effect, wire::op::kClose);
}
