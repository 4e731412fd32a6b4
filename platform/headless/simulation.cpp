// Simulated time, input and cursors.
#include <deque>

#include "platform/headless/headless.h"
#include "platform/headless/state.h"

namespace platform {

// One instance, built at the first call, shared by every headless file and the tests through
// state().
headless::SimulatedState& headless::state() {
    static SimulatedState simulated;
    return simulated;
}

namespace headless {

void reset() {
    SimulatedState& s = state();
    s.clock = 0;
    s.slept = 0;
    s.input = InputState{};
    s.pointer = Point{0, 0};
    s.script.clear();
    s.buttonsSwapped = false;
    s.doubleClickTime = 500;
    // The arrow is set here rather than null, so a test reads a real cursor straight after reset.
    s.cursor = systemCursor(CursorShape::Arrow);
    s.resources.clear();
    s.bitmaps.clear();
}

// Moves simulated time without counting it as sleep; the unsigned clock wraps like tickCount.
void advanceClock(uint32_t milliseconds) {
    state().clock += milliseconds;
}
uint32_t totalSlept() {
    return state().slept;
}

void setInput(const InputState& input) {
    state().input = input;
}
void setPointer(Point screenPosition) {
    state().pointer = screenPosition;
}
// Replaces whatever remains of an earlier script.
void scriptInput(const std::vector<InputStep>& steps) {
    state().script.assign(steps.begin(), steps.end());
}
void setButtonsSwapped(bool swapped) {
    state().buttonsSwapped = swapped;
}
void setDoubleClickTime(uint32_t milliseconds) {
    state().doubleClickTime = milliseconds;
}

CursorShape cursorShape(Cursor* cursor) {
    return cursor ? cursor->shape : CursorShape::Arrow;
}
int32_t threadServicesDepth() {
    return state().threadServices;
}

} // namespace headless

// Each call takes the next scripted step and also moves the pointer with it. The last step is
// never popped, so with steps A and B, calls return A, B, B, and so on. With no script, the value
// from setInput is returned.
InputState inputState() {
    headless::SimulatedState& s = headless::state();
    if (!s.script.empty()) {
        s.input = s.script.front().state;
        s.pointer = s.script.front().pointer;
        if (s.script.size() > 1) s.script.pop_front();
    }
    return s.input;
}

bool buttonsSwapped() {
    return headless::state().buttonsSwapped;
}
Point pointerScreenPosition() {
    return headless::state().pointer;
}
uint32_t doubleClickTime() {
    return headless::state().doubleClickTime;
}

uint32_t tickCount() {
    return headless::state().clock;
}
// No real wait happens: the clock moves forward and the time is added to totalSlept, so a test can
// see how long code meant to sleep.
void sleepMilliseconds(uint32_t milliseconds) {
    headless::state().clock += milliseconds;
    headless::state().slept += milliseconds;
}

// The array is indexed by the enum's value, so its order must match CursorShape. The pointers stay
// the same for the whole process, which lets cursorShape and comparisons identify a shape.
Cursor* systemCursor(CursorShape shape) {
    static Cursor cursors[] = {{CursorShape::Arrow},
                               {CursorShape::Wait},
                               {CursorShape::ResizeHorizontal},
                               {CursorShape::ResizeVertical},
                               {CursorShape::Move},
                               {CursorShape::ResizeNorthEastSouthWest},
                               {CursorShape::ResizeNorthWestSouthEast},
                               {CursorShape::NotAllowed},
                               {CursorShape::Hand}};
    return &cursors[static_cast<int>(shape)];
}

// Covers the state before any reset, when no cursor has been set yet.
Cursor* currentCursor() {
    headless::SimulatedState& s = headless::state();
    if (!s.cursor) s.cursor = systemCursor(CursorShape::Arrow);
    return s.cursor;
}

// A null cursor is ignored and the current one is kept.
void setCursor(Cursor* cursor) {
    if (cursor) headless::state().cursor = cursor;
}

// Only a depth count; threadServicesDepth lets a test check that the calls come in pairs.
void beginThreadServices() {
    ++headless::state().threadServices;
}
void endThreadServices() {
    --headless::state().threadServices;
}

} // namespace platform
