// Proves the slider and the knob against a real X server: presses, drags, Shift and wheel
// notches sent with XTest reach them through the frame's window, their tracking loops read the
// pointer and buttons from the server, and the values and the calls the listener and the host
// receive are those the headless tests prove for the same gestures. The "host" moves the
// pointer one step each time the tracking loop calls the idle pump, as a host answers idle.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

#include "platform/x11/x11.h"
#include "tests/platform/x11/test_host.h"
#include "tests/toolkit/control_logging.h"
#include "tests/toolkit/shared_gestures.h"
#include "toolkit/controls/knob.h"
#include "toolkit/controls/slider.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/process_state.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr int kParentX = 80, kParentY = 30;

using Step = GestureStep;

class ControlsX11Test : public ::testing::Test {
  protected:
    void SetUp() override {
        parent = host.createParent(kParentX, kParentY, 400, 450);
        frame = new CFrame(CRect(0, 0, 400, 450), x11_test::TestHost::handle(parent), &editor);
        editor.frame = frame;
        // Pictures: the library's own slider and knob artwork.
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
        x11_test::pumpFor(frame->platformWindow(), 100); // the first paint
        frame->idle();
        log.clear();
    }
    void TearDown() override {
        knobMouseMode = savedKnobMode;
        if (held) host.releaseButton(1);
        if (shiftHeld) host.releaseKey(XK_Shift_L);
        delete frame;
    }

    void apply(const Step& step) {
        host.movePointer(kParentX + step.h, kParentY + step.v);
        if (step.shift != shiftHeld) {
            step.shift ? host.pressKey(XK_Shift_L) : host.releaseKey(XK_Shift_L);
            shiftHeld = step.shift;
        }
        if (step.left != held) {
            step.left ? host.pressButton(1) : host.releaseButton(1);
            held = step.left;
        }
        XSync(host.display(), False);
    }
    void nextStep() {
        if (next < steps.size()) apply(steps[next++]);
    }
    // The first step presses; each pump of the tracking loop applies the next; the press is
    // handed out by the pumping below, as the host's idle would.
    void gesture(const std::vector<Step>& script) {
        steps = script;
        next = 0;
        nextStep();
        x11_test::pumpUntil(frame->platformWindow(), [&] { return next == steps.size() && !held; });
        x11_test::pumpFor(frame->platformWindow(), 50);
    }

    x11_test::TestHost host;
    ::Window parent = 0;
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
TEST_F(ControlsX11Test, SharedGesturesReportWhatTheHeadlessRunReports) {
    runSharedGestures(frame, slider, knob, log,
                      [this](const std::vector<Step>& steps) { gesture(steps); });
}

TEST_F(ControlsX11Test, WheelNotchesStepTheControlUnderThePointer) {
    host.movePointer(kParentX + 227, kParentY + 177);
    host.clickButton(4);
    ASSERT_TRUE(x11_test::pumpUntil(frame->platformWindow(), [&] { return log.size() == 3; }));
    EXPECT_NEAR(knob->getValue(), 0.3f, 1e-6f);
    log.clear();
    host.movePointer(kParentX + 45, kParentY + 300);
    host.pressKey(XK_Shift_L);
    host.clickButton(5);
    const bool stepped =
        x11_test::pumpUntil(frame->platformWindow(), [&] { return log.size() == 3; });
    host.releaseKey(XK_Shift_L);
    ASSERT_TRUE(stepped);
    EXPECT_NEAR(slider->getValue(), 0.49f, 1e-6f);
}

TEST_F(ControlsX11Test, TheHostWindowDestroyedMidDragEndsTheDrag) {
    int pumps = 0;
    editor.onPump = [&] {
        if (++pumps == 2) {
            host.destroy(parent);
            XSync(host.display(), False);
        }
    };
    apply({40, 300, true}); // pressed, and held to the end
    x11_test::pumpUntil(frame->platformWindow(),
                        [&] { return !log.empty() && log.back() == "end 2"; });
    EXPECT_FALSE(frame->isOpen());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "end 2");
    EXPECT_LE(pumps, 4);
}

// A click shorter than the host's idle interval: pressed and released before the press is
// handed to the frame.
TEST_F(ControlsX11Test, AQuickClickMovesTheSlider) {
    host.movePointer(kParentX + 40, kParentY + 374);
    host.clickButton(1);
    XSync(host.display(), False);
    platform::sleepMilliseconds(30);
    ASSERT_TRUE(x11_test::pumpUntil(frame->platformWindow(),
                                    [&] { return !log.empty() && log.back() == "end 2"; }));
    EXPECT_EQ(slider->getValue(), 0.0f);
    EXPECT_EQ(log, (Log{"begin 2", "changed 2 0", "end 2"}));
}
