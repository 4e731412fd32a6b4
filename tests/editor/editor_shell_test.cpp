// Proves the editor shell: its rectangle before any open, open and close building and taking
// down the frame with the background and the section labels over the controls, keys and wheel
// through the frame, the process-wide knob mode, gestures reaching the host, and the idle pump's
// throttle against the simulated clock with its guard against re-entry.
#include "editor_fixture.h"
#include "host/audio_effect_x.h"
#include "tests/support/interface_numbers.h"
#include "tests/toolkit/probe_view.h"
#include "tests/toolkit/test_pictures.h"
#include "toolkit/graphics/bitmap.h"

using namespace editor_tests;
using toolkit::CPoint;
using toolkit::CRect;
using toolkit_tests::ProbeView;

TEST_F(EditorTest, TheRectangleIsThePicturesBeforeAnyOpen) {
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(effect->getEffectRecord()->flags,
              wire::flag::kHasEditor | wire::flag::kReplacing | wire::flag::kProgramChunks);
    EditorRect* rect = nullptr;
    EXPECT_TRUE(editor->getRect(&rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, 708);
    EXPECT_EQ(rect->right, 673);
    EXPECT_FALSE(editor->isOpen());
}

// Creating an effect reads only the background's header for the rectangle: the pixels are
// those of the picture as it is when the editor first opens.
TEST(EditorBackground, PixelsAreDecodedAtTheFirstOpenNotAtCreation) {
    using toolkit_tests::addPngResource;
    using toolkit_tests::rgbaPng;
    platform::headless::reset();
    addPngResource(128, rgbaPng(4, 3, std::vector<uint32_t>(12, 0xFF0000FF)));
    RecordingHost host;
    auto effect = std::make_unique<Tarvic>(&RecordingHost::callback);
    auto* editor = static_cast<Editor*>(effect->getEditor());
    EditorRect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(3, rect->bottom);
    EXPECT_EQ(4, rect->right);

    addPngResource(128, rgbaPng(4, 3, std::vector<uint32_t>(12, 0x0000FFFF)));
    int parent = 0;
    ASSERT_TRUE(editor->open(&parent));
    const toolkit_tests::Bgra blue{254, 0, 0, 255};
    EXPECT_EQ(blue, toolkit_tests::storedPixel(*editor->getBackground(), 2, 1));
    editor->close();
    effect.reset();
    platform::headless::reset();
}

TEST_F(EditorTest, OpenBuildsTheFrameWithTheBackgroundAndTheSectionLabelsLast) {
    toolkit::CFrame* frame = openEditor();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(editor->isOpen());
    EXPECT_EQ(platform::headless::openWindowCount(), 1u);
    CRect size;
    EXPECT_EQ(frame->getViewSize(size), CRect(0, 0, 673, 708));
    EXPECT_EQ(frame->getEditor(), editor);
    EXPECT_EQ(frame->getBackground(), editor->getBackground());
    EXPECT_EQ(editor->getBackground()->getNbReference(), 2);
    ASSERT_GT(frame->countViews(), 0);
    toolkit::CView* labels = frame->getView(frame->countViews() - 1); // over every control
    EXPECT_FALSE(labels->isMouseEnabled());
    CRect area;
    EXPECT_EQ(labels->getViewSize(size), CRect(0, 0, 673, 708));
    EXPECT_EQ(labels->getMouseArea(area), CRect(0, 0, 673, 708));
}

TEST_F(EditorTest, CloseTakesTheWindowAwayAndKeepsTheBackgroundForTheNextOpen) {
    toolkit::CFrame* first = openEditor();
    const int32_t views = first->countViews();
    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(platform::headless::openWindowCount(), 0u);
    EXPECT_EQ(editor->getBackground()->getNbReference(), 1);
    editor->close(); // harmless
    EXPECT_EQ(editor->getBackground()->getNbReference(), 1);

    toolkit::CFrame* second = openEditor();
    ASSERT_NE(second, nullptr);
    (void)first;
    EXPECT_EQ(second->getBackground(), editor->getBackground());
    EXPECT_EQ(second->countViews(), views);
    EXPECT_EQ(platform::headless::openWindowCount(), 1u);
}

TEST_F(EditorTest, OpeningTwiceOrDestroyingWhileOpenLeavesNoWindowBehind) {
    openEditor();
    openEditor();
    EXPECT_EQ(platform::headless::openWindowCount(), 1u);
    effect.reset(); // the host closes the effect without closing its editor
    EXPECT_EQ(platform::headless::openWindowCount(), 0u);
    EXPECT_EQ(platform::headless::threadServicesDepth(), 0);
}

TEST_F(EditorTest, KeysAreHandledOnlyWhenTheFrameAnswersOne) {
    KeyRecord key{'a', 0, 0};
    EXPECT_FALSE(editor->onKeyDown(key)) << "closed";
    EXPECT_FALSE(editor->onKeyUp(key));
    toolkit::CFrame* frame = openEditor();
    auto* focus = new ProbeView(CRect(0, 0, 10, 10));
    frame->addView(focus);
    frame->setFocusView(focus);
    struct Case {
        int32_t answer;
        bool handled;
    } cases[] = {{1, true}, {-1, false}, {0, false}, {5, false}};
    for (const Case& c : cases) {
        focus->keyAnswer = c.answer;
        EXPECT_EQ(editor->onKeyDown(key), c.handled) << c.answer;
    }
    // Through the host's opcode, with the record the dispatcher builds.
    focus->keyAnswer = 1;
    EffectRecord* record = effect->getEffectRecord();
    EXPECT_EQ(record->dispatcher(record, wire::op::kEditorKeyDown, 'a', 0, nullptr, 0.0f), 1);
}

TEST_F(EditorTest, TheKnobModeIsOneForTheWholeProcess) {
    std::unique_ptr<Tarvic> other(new Tarvic(&RecordingHost::callback));
    toolkit::CFrame* frame = openEditor();
    EffectRecord* record = other->getEffectRecord();
    EXPECT_EQ(record->dispatcher(record, wire::op::kSetKnobMode, 0, 2, nullptr, 0.0f), 1);
    EXPECT_EQ(frame->getKnobMouseMode(), 2);
    EXPECT_TRUE(editor->setKnobMouseMode(0));
    EXPECT_EQ(frame->getKnobMouseMode(), 0);
}

TEST_F(EditorTest, TheWheelReachesTheViewUnderThePointer) {
    EXPECT_FALSE(editor->onWheel(1.0f)) << "closed";
    toolkit::CFrame* frame = openEditor();
    auto* probe = new ProbeView(CRect(100, 100, 200, 200));
    frame->addView(probe);
    platform::headless::setPointer(platform::Point{kParentOrigin.x + 150, kParentOrigin.y + 120});
    EXPECT_TRUE(editor->onWheel(-1.0f));
    EXPECT_EQ(probe->lastDistance, -1.0f);
    EXPECT_EQ(probe->lastWhere, CPoint(150, 120));
    platform::headless::setPointer(platform::Point{kParentOrigin.x + 5, kParentOrigin.y + 5});
    EXPECT_FALSE(editor->onWheel(1.0f)) << "no view under the pointer";
}

TEST_F(EditorTest, GesturesOfTheFrameReachTheHost) {
    toolkit::CFrame* frame = openEditor();
    host.requests.clear();
    frame->beginParameterEdit(12);
    frame->endParameterEdit(12);
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(host.requests[0].code, wire::request::kBeginEdit);
    EXPECT_EQ(host.requests[0].index, 12);
    EXPECT_EQ(host.requests[1].code, wire::request::kEndEdit);
    EXPECT_EQ(host.requests[1].index, 12);
}

namespace {

// The editor opened and painted once, with a probe view that counts its redraws.
class PumpTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        platform::headless::advanceClock(1000);
        frame = openEditor();
        frame->addView(probe);
        platform::dispatchOnePendingPaint(frame->platformWindow());
        host.requests.clear();
        probe->events.clear();
    }
    size_t hostIdles() { return host.requestsWithCode(wire::request::kIdle).size(); }

    toolkit::CFrame* frame = nullptr;
    ProbeView* probe = new ProbeView(CRect(0, 0, 10, 10));
};

} // namespace

TEST_F(PumpTest, RunsAtMostAboutEveryHundredMilliseconds) {
    struct Step {
        uint32_t advance; // before the call
        bool runs;
        uint32_t sleeps;
    } steps[] = {
        {0, true, 0},   // due since construction
        {10, false, 4}, // far too early: a short sleep, nothing else
        {46, true, 4},  // 60 ms after the run: less than 50 ms early after the sleep
        {45, false, 4}, // 45 ms after that run: after the sleep still 51 ms early
        {100, true, 0}, // late
    };
    size_t expectedRuns = 0;
    for (const Step& s : steps) {
        platform::headless::advanceClock(s.advance);
        probe->setDirty(true);
        probe->events.clear();
        const uint32_t sleptBefore = platform::headless::totalSlept();
        frame->pumpIdle();
        expectedRuns += s.runs;
        EXPECT_EQ(platform::headless::totalSlept() - sleptBefore, s.sleeps) << s.advance;
        EXPECT_EQ(hostIdles(), expectedRuns) << s.advance;
        EXPECT_EQ(probe->events.empty(), !s.runs) << "redrawn only by a run, " << s.advance;
    }
}

TEST_F(PumpTest, EachRunDispatchesOnePendingPaint) {
    platform::Window* window = platform::headless::lastCreatedWindow();
    platform::headless::invalidate(window, platform::Rect{0, 0, 5, 5});
    platform::headless::invalidate(window, platform::Rect{5, 5, 9, 9});
    editor->pumpIdle();
    EXPECT_EQ(platform::headless::pendingPaints(), 1u);
}

TEST_F(PumpTest, AnIdleFromTheHostDuringTheIdleRequestDoesNothing) {
    size_t nestedRedraws = 0;
    host.onRequest = [&](const HostRequest& request) {
        if (request.code != wire::request::kIdle) return;
        probe->setDirty(true);
        probe->events.clear();
        editor->idle();
        nestedRedraws += probe->events.size();
    };
    editor->pumpIdle();
    EXPECT_EQ(hostIdles(), 1u);
    EXPECT_EQ(nestedRedraws, 0u);
    host.onRequest = nullptr;
    editor->idle(); // outside the request the same idle redraws
    EXPECT_FALSE(probe->events.empty());
}

TEST_F(PumpTest, TheThrottleHoldsAcrossTheWrapOfTheTickCount) {
    // A run 150 ms before the 32-bit millisecond count wraps, the next call 10 ms after it.
    platform::headless::advanceClock(0u - platform::tickCount() - 150);
    editor->pumpIdle();
    platform::headless::advanceClock(160);
    editor->pumpIdle();
    EXPECT_EQ(hostIdles(), 2u) << "160 ms after the run, across the wrap";
    platform::headless::advanceClock(30);
    editor->pumpIdle();
    EXPECT_EQ(hostIdles(), 2u) << "30 ms after the run";
}
