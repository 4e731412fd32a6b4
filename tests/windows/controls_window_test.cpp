// The slider and the knob in a real window of the Win32 back end: presses, drags, Shift and wheel
// notches sent with SendInput reach them through the frame window's procedure, their tracking
// loops read the pointer (GetCursorPos) and the buttons and modifiers (GetAsyncKeyState) from
// the system, and the values and calls the listener and the host receive are the ones the
// headless and X11 runs give for the same gestures. The "host" moves the pointer one step each
// time the tracking loop calls the idle pump, as a host answers idle.
#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/control_logging.h"
#include "tests/toolkit/shared_gestures.h"
#include "tests/windows/test_host.h"
#include "toolkit/controls/knob.h"
#include "toolkit/controls/slider.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/process_state.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr int kParentX = 80, kParentY = 30;

using Step = GestureStep;

class ControlsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = windows_test::createHostWindow(kParentX, kParentY, 400, 450);
        ASSERT_NE(nullptr, parent);
        frame = new CFrame(CRect(0, 0, 400, 450), parent, &editor);
        editor.frame = frame;
        // The library's own slider and knob pictures, from this program's resources.
        auto* track = new CBitmap(129);
        auto* handle = new CBitmap(130);
        auto* face = new CBitmap(131);
        auto* knobHandle = new CBitmap(132);
        slider = new CVerticalSlider(CRect(30, 140, 68, 401), &listener, 2, 140, 349, handle, track,
                                     CPoint(0, 0));
        slider->setHandleOffset(CPoint(-3, 1));
        slider->setTransparent(true);
        slider->setValue(0.5f);
        frame->addView(slider);
        knob = new CKnob(CRect(200, 150, 255, 205), &listener, 21, face, knobHandle, CPoint(0, 0));
        knob->setValue(0.2f);
        frame->addView(knob);
        for (CBitmap* bitmap : {track, handle, face, knobHandle})
            bitmap->release();
        editor.onPump = [this] { nextStep(); };
        savedKnobMode = knobMouseMode;
        windows_test::pumpFor(100); // the first paint
        frame->idle();
        log.clear();
    }
    void TearDown() override {
        knobMouseMode = savedKnobMode;
        if (held) windows_test::pressButton(false);
        if (shiftHeld) windows_test::pressKey(VK_SHIFT, false);
        delete frame;
        DestroyWindow(parent);
        windows_test::pumpFor(20);
    }

    // A held Shift is pressed again after each move: wine forgets it when the pointer moves.
    void apply(const Step& step) {
        windows_test::movePointer(kParentX + step.h, kParentY + step.v);
        if (step.shift) windows_test::holdKey(VK_SHIFT);
        if (!step.shift && shiftHeld) windows_test::pressKey(VK_SHIFT, false);
        shiftHeld = step.shift;
        if (step.left != held) {
            windows_test::pressButton(step.left);
            held = step.left;
        }
    }
    void nextStep() {
        if (next < steps.size()) apply(steps[next++]);
    }
    // The first step presses; each pump of the tracking loop applies the next; the press reaches
    // the frame window through the message loop, as in a host.
    void gesture(const std::vector<Step>& script) {
        steps = script;
        next = 0;
        nextStep();
        windows_test::pumpUntil([&] { return next == steps.size() && !held; });
        windows_test::pumpFor(50);
    }

    HWND parent = nullptr;
    Log log;
    LoggingEditor editor{log};
    LoggingListener listener{log};
    CFrame* frame = nullptr;
    CSlider* slider = nullptr;
    CKnob* knob = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    bool held = false;
    bool shiftHeld = false;
    int32_t savedKnobMode = 0;
};

} // namespace

// Every gesture of the shared table, each from the controls' starting values, reports what
// the headless run reports.
TEST_F(ControlsWindowTest, SharedGesturesReportWhatTheHeadlessRunReports) {
    runSharedGestures(frame, slider, knob, log,
                      [this](const std::vector<Step>& steps) { gesture(steps); });
}

TEST_F(ControlsWindowTest, WheelNotchesStepTheControlUnderThePointer) {
    windows_test::movePointer(kParentX + 227, kParentY + 177);
    windows_test::turnWheel(120);
    ASSERT_TRUE(windows_test::pumpUntil([&] { return log.size() == 3; }));
    EXPECT_NEAR(knob->getValue(), 0.3f, 1e-6f);
    log.clear();
    windows_test::movePointer(kParentX + 45, kParentY + 300);
    windows_test::holdKey(VK_SHIFT);
    windows_test::turnWheel(-120);
    const bool stepped = windows_test::pumpUntil([&] { return log.size() == 3; });
    windows_test::pressKey(VK_SHIFT, false);
    ASSERT_TRUE(stepped);
    EXPECT_NEAR(slider->getValue(), 0.49f, 1e-6f);
}

TEST_F(ControlsWindowTest, TheWindowShowsTheControlsAsDrawn) {
    // The slider's handle at 0.5 and the knob's face are drawn over the frame's black background.
    const windows_test::Pixels shown =
        windows_test::capture(FindWindowExA(parent, nullptr, nullptr, nullptr));
    ASSERT_EQ(400, shown.width);
    ASSERT_EQ(450, shown.height);
    EXPECT_EQ(0xFF000000u, shown.at(5, 5));
    EXPECT_NE(0xFF000000u, shown.at(227, 177)); // the knob's face
    EXPECT_NE(0xFF000000u, shown.at(49, 270));  // the slider's track
}
