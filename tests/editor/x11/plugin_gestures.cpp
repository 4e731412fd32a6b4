/*
 * Drives a scripted pointer drag through the test host and records the host requests that effects
 * send. The recording callback appends begin-edit, automate and end-edit requests to process-wide
 * state. It also forwards automate and idle requests to the registered Hand, which applies its
 * next step on each automate request, or on an idle request when no automate came since the
 * previous idle. The state keeps only a raw Hand pointer, so useHand(nullptr) must run before that
 * Hand is destroyed. completeGestures afterwards checks a recorded list for properly nested
 * gestures.
 */
#include "tests/editor/x11/plugin_gestures.h"

#include <string>

#include "tests/support/interface_numbers.h"

namespace plugin_session {

// Releases button 1 if a drag still holds it, so the X server is not left with the button pressed.
Hand::~Hand() {
    if (held) host.releaseButton(1);
}

void Hand::begin(int x, int y, std::vector<Step> script) {
    originX = x;
    originY = y;
    steps = std::move(script);
    next = 0;
    automatedSinceIdle = false;
    advance();
}

void Hand::onAutomate() {
    automatedSinceIdle = true;
    advance();
}

void Hand::onIdle() {
    // An automate request since the last idle already moved the hand on, so only an idle with none
    // in between advances; each position is read before the next is applied.
    if (!automatedSinceIdle) advance();
    automatedSinceIdle = false;
}

void Hand::advance() {
    // Past the last step, further requests change nothing and the button stays as the last step
    // left it.
    if (next == steps.size()) return;
    const Step& step = steps[next++];
    host.movePointer(originX + step.h, originY + step.v);
    // Presses or releases only when the button state changes, so consecutive held steps just move
    // the pointer.
    if (step.left != held) {
        step.left ? host.pressButton(1) : host.releaseButton(1);
        held = step.left;
    }
    // Flushes the XTest events to the server before the callback returns to the plug-in.
    XSync(host.display(), False);
}

void Hand::letGo() {
    steps.clear();
    next = 0;
    if (held) host.releaseButton(1);
    held = false;
}

void Hand::clickAt(int x, int y) {
    host.movePointer(x, y);
    host.clickButton(1);
}

void Hand::type(std::initializer_list<KeySym> keys) {
    for (KeySym key : keys)
        host.typeKey(key);
}

namespace recording_host {
namespace {
struct State {
    std::vector<Request> requests;
    Hand* hand = nullptr;
    std::function<void()> idleAction;
};
State& state() {
    static State shared;
    return shared;
}
} // namespace

intptr_t callback(EffectRecord* effect, int32_t code, int32_t index, intptr_t, void*,
                  float option) {
    State& s = state();
    switch (code) {
    case wire::request::kVersion:
        return wire::kInterfaceVersion;
    case wire::request::kIdle:
        if (s.hand) s.hand->onIdle();
        if (s.idleAction) s.idleAction();
        return 0;
    case wire::request::kAutomate:
        s.requests.push_back({effect, code, index, option});
        if (s.hand) s.hand->onAutomate();
        return 1;
    case wire::request::kBeginEdit:
    case wire::request::kEndEdit:
        s.requests.push_back({effect, code, index, 0.0f});
        return 1;
    default:
        return 0;
    }
}

std::vector<Request>& requests() {
    return state().requests;
}

std::vector<Request> of(EffectRecord* effect) {
    std::vector<Request> found;
    for (const Request& r : state().requests)
        if (r.effect == effect) found.push_back(r);
    return found;
}

void useHand(Hand* hand) {
    state().hand = hand;
}

void onIdle(std::function<void()> action) {
    state().idleAction = std::move(action);
}

void reset() {
    // Assigning a fresh State also drops the hand pointer and the idle action, not just the
    // recorded requests.
    state() = State{};
}
} // namespace recording_host

size_t windowsInTheEditor(Display* display, ::Window parent) {
    ::Window root = 0, above = 0, *list = nullptr;
    unsigned int count = 0;
    // Expects exactly one child of parent, the editor window; any other count, or a failed query,
    // gives 0.
    if (!XQueryTree(display, parent, &root, &above, &list, &count) || count != 1) {
        if (list) XFree(list);
        return 0;
    }
    const ::Window editor = list[0];
    XFree(list);
    list = nullptr;
    XQueryTree(display, editor, &root, &above, &list, &count);
    if (list) XFree(list);
    return count;
}

::testing::AssertionResult completeGestures(const std::vector<Request>& requests) {
    // -1 means no gesture is open. Example: begin 2, automate 2, end 2 passes; an automate 3
    // between them fails; a begin 2 never ended fails after the loop.
    int32_t open = -1;
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& r = requests[i];
        const std::string at = " at request " + std::to_string(i);
        if (r.code == wire::request::kBeginEdit) {
            if (open >= 0) return ::testing::AssertionFailure() << "begin inside a gesture" << at;
            open = r.index;
        } else if (open != r.index) {
            return ::testing::AssertionFailure()
                   << "request " << r.code << " for " << r.index << " outside its gesture" << at;
        } else if (r.code == wire::request::kEndEdit) {
            open = -1;
        }
    }
    if (open >= 0) return ::testing::AssertionFailure() << "gesture on " << open << " not ended";
    return ::testing::AssertionSuccess();
}

} // namespace plugin_session
