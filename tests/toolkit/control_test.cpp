// Proves the control base: redraw detection against the value last drawn, clamping, the
// Control+click reset, the wheel and arrow-key stepping that knobs and sliders share (with its
// brackets and its silence when a bound clamps the step away), the double-click floor, and
// that the wheel reaches a control beneath a passive overlay.
#include <cmath>
#include <limits>

#include "tests/support/interface_numbers.h"
#include "tests/toolkit/control_fixture.h"
#include "tests/toolkit/probe_view.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// A minimal concrete control: drawing only marks it clean, so an idle pump of the frame leaves it
// clean, and the wheel and keys go straight to the base class's stepping helpers.
class SteppingControl : public CControl {
  public:
    using CControl::CControl;
    using CControl::onWheel;
    void draw(CDrawContext*) override { setDirty(false); }
    bool onWheel(CDrawContext* context, const CPoint&, float distance) override {
        // The result is what the test below reads directly: false (and no change) when the mouse
        // is disabled.
        return stepByWheel(context, distance);
    }
    // Arrow keys answer 1 and step the value; any other key answers -1 through the frame, as the
    // stepping table checks.
    int32_t onKeyDown(KeyRecord& key) override { return stepByKey(key); }
};

} // namespace

// The control counts as dirty whenever its value differs from the old value that setDirty(false)
// records, so a value change alone is enough to redraw it.
TEST_F(ControlTest, DirtinessFollowsTheValueLastDrawn) {
    auto* control = new SteppingControl(CRect(0, 0, 10, 10), &listener, 3);
    EXPECT_TRUE(control->isDirty()); // fresh

    control->setDirty(false);
    EXPECT_FALSE(control->isDirty());
    EXPECT_EQ(control->getOldValue(), 0.0f);
    control->setValue(0.25f);
    EXPECT_TRUE(control->isDirty()); // a new value alone makes it dirty
    control->setDirty(false);

    // setDirty(true) sets the old value to one unequal to the current value: here -1 leaves an old
    // value of 0.
    control->setValue(-1.0f);
    control->setDirty(true);
    EXPECT_EQ(control->getOldValue(), 0.0f); // certainly unequal to -1
    control->setDirty(false);
    // NaN compares unequal to everything, itself included, so even right after setDirty(false) the
    // control stays dirty.
    control->setValue(std::numeric_limits<float>::quiet_NaN());
    control->setDirty(false);
    EXPECT_TRUE(control->isDirty()); // a NaN never equals the value last drawn
    control->release();
}

// The default range is 0 to 1: 1.5 clamps to 1, -0.2 to 0, and values inside or on a bound stay as
// they are.
TEST_F(ControlTest, ClampKeepsTheValueInItsRange) {
    auto* control = new SteppingControl(CRect(0, 0, 10, 10), &listener, 3);
    const struct {
        float value, expected;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        control->setValue(c.value);
        control->clampValue();
        EXPECT_EQ(control->getValue(), c.expected) << c.value;
    }
    control->release();
}

// Adding Shift to Control and left is refused without a change or any log entry; exactly Control
// and left sets the default, 0.5, inside a begin/end bracket for tag 7.
TEST_F(ControlTest, ControlClickResetsToTheDefaultOnlyForExactlyControlAndLeft) {
    auto* control = add(new SteppingControl(CRect(10, 10, 40, 40), &listener, 7));
    control->setValue(0.9f);
    control->setDirty(false);
    EXPECT_FALSE(control->resetToDefault(nullptr, kButtonLeft | kModControl | kModShift));
    EXPECT_EQ(control->getValue(), 0.9f);
    EXPECT_TRUE(log.empty());

    EXPECT_TRUE(control->resetToDefault(nullptr, kButtonLeft | kModControl));
    EXPECT_EQ(control->getValue(), 0.5f);
    EXPECT_EQ(log, (Log{"begin 7", "changed 7 0.5", "end 7"}));
    EXPECT_EQ(frame->getFocusView(), control); // a gesture takes the focus
}

// A notch or arrow key steps by 0.1 and Shift divides the step by ten: 0.5 minus 0.01 gives 0.49.
// At a bound the step clamps to no change, and then nothing is reported.
TEST_F(ControlTest, WheelAndArrowKeysStepTheValue) {
    struct Case {
        const char* what;
        float start;
        bool key; // else the wheel
        float notches;
        uint8_t virtualKey;
        bool shift;
        float expected;
        bool reported;
    } cases[] = {
        {"notch up", 0.5f, false, 1, 0, false, 0.6f, true},
        {"notch down with Shift", 0.5f, false, -1, 0, true, 0.49f, true},
        {"two notches", 0.5f, false, 2, 0, false, 0.7f, true},
        {"notch up at the top", 1.0f, false, 1, 0, false, 1.0f, false},
        {"notch down at the bottom", 0.0f, false, -1, 0, false, 0.0f, false},
        {"up arrow", 0.5f, true, 0, wire::vkey::kUp, false, 0.6f, true},
        {"right arrow", 0.5f, true, 0, wire::vkey::kRight, false, 0.6f, true},
        {"down arrow", 0.5f, true, 0, wire::vkey::kDown, false, 0.4f, true},
        {"left arrow with Shift", 0.5f, true, 0, wire::vkey::kLeft, true, 0.49f, true},
        {"up arrow at the top", 1.0f, true, 0, wire::vkey::kUp, false, 1.0f, false},
        {"another key", 0.5f, true, 0, 5, false, 0.5f, false},
    };
    auto* control = add(new SteppingControl(CRect(10, 10, 40, 40), &listener, 4));
    for (const Case& c : cases) {
        control->setValue(c.start);
        control->setDirty(false);
        log.clear();
        if (c.key) {
            // Keys are delivered to the frame's focus view, so the control must hold the focus for
            // its key to arrive.
            frame->setFocusView(control); // keys reach the focus view
            KeyRecord key{0, c.virtualKey,
                          static_cast<uint8_t>(c.shift ? wire::modifier::kShift : 0)};
            EXPECT_EQ(frame->onKeyDown(key), c.virtualKey == 5 ? -1 : 1) << c.what;
        } else {
            wheel(20, 20, c.notches, c.shift ? kModShift : 0);
        }
        // The tolerance scales with the step: 0.1 allows 1e-5, while the Shift step of 0.01 allows
        // 1e-6.
        const float step = c.shift ? 0.1f * 0.1f : 0.1f;
        EXPECT_NEAR(control->getValue(), c.expected, step * 1e-4f) << c.what;
        // The changed entry's number is copied from the log itself (substr(10) skips "changed 4
        // "), so this checks only the bracket order and tag; the value was checked just above.
        const Log expectedLog =
            c.reported ? Log{"begin 4", "changed 4 " + log.at(1).substr(10), "end 4"} : Log{};
        EXPECT_EQ(log, expectedLog) << c.what;
        // Clearing the focus keeps a key case's focus from carrying into the next wheel case.
        frame->setFocusView(nullptr);
    }
}

// Disabling the mouse refuses the wheel but not the keys: an up arrow still moves the value from 0
// to 0.1.
TEST_F(ControlTest, WheelOnAControlWithTheMouseDisabledDoesNothingButKeysStillStep) {
    auto* control = add(new SteppingControl(CRect(10, 10, 40, 40), &listener, 2));
    control->setMouseEnabled(false);
    // A context on the frame with no device or window, only there to pass to onWheel.
    CDrawContext context(frame, nullptr, nullptr);
    EXPECT_FALSE(control->onWheel(&context, CPoint(20, 20), 1.0f));
    EXPECT_EQ(control->getValue(), 0.0f);
    KeyRecord up{0, wire::vkey::kUp, 0};
    EXPECT_EQ(control->onKeyDown(up), 1);
    EXPECT_NEAR(control->getValue(), 0.1f, 1e-7f);
}

// The editor lays a passive view over all its controls; the wheel must still reach them.
TEST_F(ControlTest, WheelReachesAControlUnderAMouseDisabledOverlay) {
    auto* control = add(new SteppingControl(CRect(10, 10, 40, 40), &listener, 9));
    // The overlay covers the whole 400 by 450 frame, so it is the topmost view under the wheel
    // point.
    auto* overlay = new ProbeView(CRect(0, 0, 400, 450), "overlay");
    overlay->setMouseEnabled(false);
    frame->addView(overlay);
    wheel(20, 20, 1);
    EXPECT_TRUE(overlay->events.empty());
    EXPECT_NEAR(control->getValue(), 0.1f, 1e-7f);
    // Three entries: begin, changed and end for tag 9.
    EXPECT_EQ(log.size(), 3u);
}

// Below 250 ms the platform's time rises to 250; the largest unsigned time is capped at the
// largest int32_t, 0x7FFFFFFF.
TEST_F(ControlTest, DoubleClickDelayComesFromThePlatformWithAFloor) {
    const struct {
        uint32_t platformTime;
        int32_t expected;
    } cases[] = {{100, 250}, {250, 250}, {500, 500}, {0xFFFFFFFFu, 0x7FFFFFFF}};
    for (const auto& c : cases) {
        platform::headless::setDoubleClickTime(c.platformTime);
        // Constructing with a null listener is accepted here, since only the delay is read.
        auto* control = new SteppingControl(CRect(0, 0, 10, 10), nullptr, 0);
        EXPECT_EQ(control->getDoubleClickDelay(), c.expected) << c.platformTime;
        control->release();
    }
}
