// The gestures that every back end's control tests run on the same slider and knob, with what
// the headless run reports for each: presses, drags, Shift pressed mid-drag, and the knob in
// both modes. The X11 and the Windows suites run this one table, so they cannot drift apart.
//
// The controls: a vertical slider (tag 2) at (30, 140)-(68, 401) holding 0.5, travel 140 to
// 349, handle offset (-3, 1); a knob (tag 21) at (200, 150)-(255, 205) holding 0.2.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/toolkit/control_logging.h"
#include "toolkit/process_state.h"

namespace toolkit_tests {

// One step of the user's input: the pointer in frame coordinates, the left button, Shift.
struct GestureStep {
    int h, v;
    bool left;
    bool shift = false;
};

struct SharedGesture {
    const char* name;
    int32_t knobMode; // the knob mode in force (circular 0, linear 2)
    std::vector<GestureStep> steps;
    bool onKnob; // whose value is checked: the knob's, else the slider's
    float value;
    float tolerance; // 0: exactly
    Log log;         // every report, in order; with `endsOnly`, only the first and the last
    bool endsOnly = false;
};

inline const std::vector<SharedGesture>& sharedGestures() {
    static const std::vector<SharedGesture> gestures = {
        {"a slider dragged to the top",
         0,
         {{40, 300, true},
          {40, 300, true},
          {40, 200, true},
          {40, 20, true},
          {40, 20, true},
          {40, 20, false}},
         false,
         1.0f,
         0.0f,
         {"begin 2", "changed 2 0.354067", "changed 2 0.8325359", "changed 2 1", "end 2"}},
        {"Shift pressed mid-drag slows the slider without a jump",
         0,
         {{40, 249, true},
          {40, 249, true},
          {40, 249, true, true},
          {40, 228, true, true},
          {40, 228, true, true},
          {40, 228, false, true}},
         false,
         0.608134f,
         1e-6f,
         {"begin 2", "changed 2 0.5980861", "changed 2 0.608134", "end 2"}},
        {"a linear knob follows the pointer",
         2,
         {{227, 177, true},
          {227, 177, true},
          {327, 177, true},
          {327, 177, true},
          {327, 177, false}},
         true,
         0.7f,
         2e-6f,
         {"begin 21", "end 21"},
         true},
        {"a circular knob jumps to the angle under the pointer",
         0,
         {{227, 150, true}, {227, 150, true}, {227, 150, false}},
         true,
         0.49614212f,
         0.0f,
         {"begin 21", "changed 21 0.4961421", "end 21"}},
    };
    return gestures;
}

// Checks what a gesture reported against the table.
inline void expectReported(const SharedGesture& gesture, float value, const Log& log) {
    if (gesture.tolerance == 0.0f)
        EXPECT_EQ(value, gesture.value);
    else
        EXPECT_NEAR(value, gesture.value, gesture.tolerance);
    if (!gesture.endsOnly) {
        EXPECT_EQ(log, gesture.log);
        return;
    }
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), gesture.log.front());
    EXPECT_EQ(log.back(), gesture.log.back());
}

// Runs every gesture of the table on the slider and the knob, each from their starting values,
// through `gesture` (the suite's own way of sending input), and checks what each reported.
template <typename Gesture>
void runSharedGestures(toolkit::CFrame* frame, toolkit::CControl* slider, toolkit::CControl* knob,
                       Log& log, Gesture gesture) {
    for (const SharedGesture& shared : sharedGestures()) {
        SCOPED_TRACE(shared.name);
        slider->setValue(0.5f);
        knob->setValue(0.2f);
        frame->idle();
        log.clear();
        toolkit::knobMouseMode = shared.knobMode;
        gesture(shared.steps);
        expectReported(shared, shared.onKnob ? knob->getValue() : slider->getValue(), log);
    }
}

} // namespace toolkit_tests
