// Controls in a frame on the headless back end, with an editor connection and a listener that
// log, in one list and in order, everything a control reports: gesture brackets, value changes
// and modifier clicks. Gestures are scripted pass by pass, as a control's tracking loop reads
// them, in frame coordinates; the host's parent window lies at (100, 50) of the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "tests/toolkit/control_logging.h"
#include "toolkit/controls/control.h"
#include "toolkit/process_state.h"
#include "toolkit/views/frame.h"

namespace toolkit_tests {

constexpr platform::Point kControlParentOrigin{100, 50};

// One pass of a gesture: the pointer in frame coordinates and the buttons and modifiers held.
struct Pass {
    int32_t h, v;
    toolkit::MouseButtons buttons;
};

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::headless::reset();
        platform::headless::placeParent(&parent, kControlParentOrigin);
        frame = new toolkit::CFrame(toolkit::CRect(0, 0, 400, 450), &parent, &editor);
        editor.frame = frame;
        platform::dispatchOnePendingPaint(frame->platformWindow()); // the window's first paint
        savedKnobMode = toolkit::knobMouseMode;
    }
    void TearDown() override {
        delete frame;
        toolkit::knobMouseMode = savedKnobMode;
        platform::headless::reset();
    }

    // Adds the control (the frame takes the reference) and starts every test from a clean state.
    template <typename Control> Control* add(Control* control) {
        frame->addView(control);
        editor.watched = control;
        frame->idle();
        log.clear();
        return control;
    }

    static platform::InputState stateOf(toolkit::MouseButtons buttons) {
        platform::InputState state{};
        state.primaryButton = buttons & toolkit::kButtonLeft;
        state.middleButton = buttons & toolkit::kButtonMiddle;
        state.secondaryButton = buttons & toolkit::kButtonRight;
        state.shift = buttons & toolkit::kModShift;
        state.control = buttons & toolkit::kModControl;
        state.alt = buttons & toolkit::kModAlt;
        return state;
    }

    // Presses at the first pass's place and lets the tracking loop read the passes one by one;
    // the last pass holds for every read after it.
    void gesture(const std::vector<Pass>& passes) {
        std::vector<platform::headless::InputStep> steps;
        for (const Pass& pass : passes)
            steps.push_back({stateOf(pass.buttons),
                             {pass.h + kControlParentOrigin.x, pass.v + kControlParentOrigin.y}});
        platform::headless::scriptInput(steps);
        platform::Event press{platform::EventType::ButtonPress,
                              {0, 0, 0, 0},
                              {passes.front().h, passes.front().v},
                              0,
                              0,
                              nullptr};
        platform::headless::deliver(platform::headless::lastCreatedWindow(), press);
    }

    // One wheel notch (or `notches`) over frame point (h, v) with `buttons` held.
    void wheel(int32_t h, int32_t v, float notches, toolkit::MouseButtons buttons = 0) {
        platform::headless::setInput(stateOf(buttons));
        platform::Event turn{platform::EventType::Wheel,
                             {0, 0, 0, 0},
                             {h + kControlParentOrigin.x, v + kControlParentOrigin.y},
                             static_cast<int32_t>(notches * 120),
                             0,
                             nullptr};
        platform::headless::deliver(platform::headless::lastCreatedWindow(), turn);
    }

    int parent = 0;
    Log log;
    LoggingEditor editor{log};
    LoggingListener listener{log};
    toolkit::CFrame* frame = nullptr;
    int32_t savedKnobMode = 0;
};

} // namespace toolkit_tests
