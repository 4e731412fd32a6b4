// A user's hand and a recording host for the tests of the built plug-in's editor on a real X
// server. The hand moves the pointer, presses the left button and types through XTest at
// positions of a host window; a drag is a script of steps, the first applied at once and each
// further one when the host answers a request that the control's tracking loop sends, as a
// user's hand moves on while the host runs: at the automate request of a pass that read the last
// position, or at an idle request when no automate request came since the last one (the
// position changed nothing). So every position is read by a pass before the next one. The host
// records every begin-edit, automate and end-edit request with the effect that sent it.
#pragma once

// Before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include "platform/x11/xlib.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "host/effect_record.h"
#include "tests/platform/x11/test_host.h"

namespace plugin_session {

// One step of a drag: the pointer in the window's coordinates and the left button.
struct Step {
    int h, v;
    bool left;
};

class Hand {
  public:
    explicit Hand(x11_test::TestHost& host) : host(host) {}
    ~Hand();
    Hand(const Hand&) = delete;
    Hand& operator=(const Hand&) = delete;

    // Begins a drag in the window whose top-left lies at (x, y) of the screen: its first step
    // now, the next ones as the host hears of the drag.
    void begin(int x, int y, std::vector<Step> script);
    void onAutomate();
    void onIdle();
    bool finished() const { return next == steps.size() && !held; }

    // Lets go of the button where the pointer is.
    void letGo();
    void clickAt(int x, int y);
    void type(std::initializer_list<KeySym> keys);

  private:
    void advance();

    x11_test::TestHost& host;
    bool automatedSinceIdle = false;
    int originX = 0, originY = 0;
    std::vector<Step> steps;
    size_t next = 0;
    bool held = false;
};

struct Request {
    EffectRecord* effect;
    int32_t code;
    int32_t index;
    float value; // of an automate request
};

// The host callback of every effect of these tests: answers the version request, records the
// gesture requests and moves the current hand's drag on. One recording host per process, found
// through process-wide state as a host's callback finds its own.
namespace recording_host {
intptr_t callback(EffectRecord* effect, int32_t code, int32_t index, intptr_t value, void* ptr,
                  float option);
std::vector<Request>& requests();
// The requests of one effect.
std::vector<Request> of(EffectRecord* effect);
void useHand(Hand* hand);
// Runs at every idle request, after the hand has moved on; cleared by reset().
void onIdle(std::function<void()> action);
void reset();
} // namespace recording_host

// The windows inside the editor's window in `parent` (the edit box while a field is edited);
// 0 without an editor window.
size_t windowsInTheEditor(Display* display, ::Window parent);

// Whether the requests of `effect` form complete gestures: each begin-edit closed by an
// end-edit of the same index before the next begins, with only automate requests of that index
// between them.
::testing::AssertionResult completeGestures(const std::vector<Request>& requests);

} // namespace plugin_session
