// Proves the built plug-in's controls in a real host window, with input sent through XTest and
// the plug-in reached only through its record: a drag on a gain slider, a press on a frequency
// knob and a value typed into a gain field reach the host as begin-edit, automate requests with
// the new value and end-edit, all under the parameter's index, and the window then shows
// exactly the headless rendering of an editor whose effect holds the new value. As a host answers
// the idle request that a control's tracking loop sends, the test host moves the pointer one step
// further.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/tarvic.h"
#include "tests/editor/x11/plugin_gestures.h"
#include "tests/editor/x11/plugin_session.h"
#include "tests/platform/x11/test_host.h"

namespace {

using namespace plugin_session;

constexpr int kParentX = 40, kParentY = 30;

struct Request {
    int32_t code;
    int32_t index;
    float value;
};

// The requests of one effect's gestures; the host callback has no state of its own.
std::vector<Request> requests;
std::function<void()> onIdleRequest;

intptr_t recordingHost(EffectRecord*, int32_t code, int32_t index, intptr_t, void*, float option) {
    switch (code) {
    case wire::request::kVersion:
        return wire::kInterfaceVersion;
    case wire::request::kIdle:
        if (onIdleRequest) onIdleRequest();
        return 0;
    case wire::request::kAutomate:
    case wire::request::kBeginEdit:
    case wire::request::kEndEdit:
        requests.push_back({code, index, code == wire::request::kAutomate ? option : 0.0f});
        return 1;
    default:
        return 0;
    }
}

// One step of the user's input: the pointer in editor coordinates and the left button.
struct Step {
    int h, v;
    bool left;
};

class PluginControlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        requests.clear();
        parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
        effect = createEffect(recordingHost);
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent)), 1);
        ASSERT_TRUE(showsRendering([](Tarvic&) {}));
    }
    void TearDown() override {
        onIdleRequest = nullptr;
        if (held) host.releaseButton(1);
        if (effect) {
            dispatch(effect, wire::op::kEditorClose);
            dispatch(effect, wire::op::kClose);
        }
    }

    // The first step presses; the press reaches the control at the next idle, and each idle
    // request its tracking loop sends applies the next step.
    void gesture(const std::vector<Step>& script) {
        steps = script;
        next = 0;
        onIdleRequest = [this] { nextStep(); };
        nextStep();
        idleUntil({effect}, [&] { return next == steps.size() && !held; });
        onIdleRequest = nullptr;
    }
    void nextStep() {
        if (next == steps.size()) return;
        const Step& step = steps[next++];
        host.movePointer(kParentX + step.h, kParentY + step.v);
        if (step.left != held) {
            step.left ? host.pressButton(1) : host.releaseButton(1);
            held = step.left;
        }
        XSync(host.display(), False);
    }
    size_t windowsInTheEditor() {
        return plugin_session::windowsInTheEditor(host.display(), parent);
    }
    // Whether the window comes to show the headless rendering of an editor set up by `prepare`.
    bool showsRendering(const std::function<void(Tarvic&)>& prepare) {
        const Picture expected = headlessRendering(prepare);
        idleUntil({effect},
                  [&] { return differing(windowPicture(host.display(), parent), expected) == 0; });
        return differing(windowPicture(host.display(), parent), expected) == 0;
    }
    // The requests form one gesture on `index` whose last automate request carries `value`.
    void expectOneGesture(int32_t index, float value) {
        ASSERT_GE(requests.size(), 3u);
        EXPECT_EQ(requests.front().code, wire::request::kBeginEdit);
        EXPECT_EQ(requests.front().index, index);
        EXPECT_EQ(requests.back().code, wire::request::kEndEdit);
        EXPECT_EQ(requests.back().index, index);
        for (size_t i = 1; i + 1 < requests.size(); ++i) {
            EXPECT_EQ(requests[i].code, wire::request::kAutomate) << i;
            EXPECT_EQ(requests[i].index, index) << i;
        }
        EXPECT_EQ(requests[requests.size() - 2].value, value);
    }

    x11_test::TestHost host;
    ::Window parent = 0;
    EffectRecord* effect = nullptr;
    std::vector<Step> steps;
    size_t next = 0;
    bool held = false;
};

} // namespace

TEST_F(PluginControlsTest, DraggingAGainSliderToTheTop) {
    // Band 2's slider spans columns 149 to 187 and rows 140 to 401.
    gesture({{168, 300, true},
             {168, 300, true},
             {168, 200, true},
             {168, 90, true},
             {168, 90, true},
             {168, 90, false}});
    expectOneGesture(2, 1.0f);
    EXPECT_EQ(effect->getParameter(effect, 2), 1.0f);
    EXPECT_TRUE(showsRendering([](Tarvic& e) { e.setParameter(2, 1.0f); }))
        << "the handle at the top of band 3's track";
}

TEST_F(PluginControlsTest, PressingAFrequencyKnobAtItsTop) {
    // Band 5's frequency knob spans 340 to 395 by 466 to 521; the point straight above its
    // centre is (27, 0) of the knob, which the knob reads as 0.49614212.
    gesture({{367, 466, true}, {367, 466, true}, {367, 466, false}});
    expectOneGesture(25, 0.49614212f);
    EXPECT_TRUE(showsRendering([](Tarvic& e) { e.setParameter(25, 0.49614212f); }));
}

TEST_F(PluginControlsTest, TypingIntoAGainField) {
    // Band 0's gain field spans 10 to 58 by 406 to 441.
    host.movePointer(kParentX + 34, kParentY + 423);
    host.clickButton(1);
    ASSERT_TRUE(idleUntil({effect}, [&] { return windowsInTheEditor() == 1; }))
        << "the click opened an edit box";
    for (KeySym key : {XK_minus, XK_1, XK_2, XK_Return})
        host.typeKey(key);
    ASSERT_TRUE(idleUntil({effect}, [&] { return requests.size() >= 3; }));
    EXPECT_EQ(windowsInTheEditor(), 0u) << "Enter closed the edit box";
    ASSERT_EQ(requests.size(), 3u);
    expectOneGesture(0, 0.4f);
    EXPECT_EQ(effect->getParameter(effect, 0), 0.4f);
    EXPECT_TRUE(showsRendering([](Tarvic& e) { e.setParameter(0, 0.4f); }))
        << "the slider at -12 dB and the field showing -12 dB";
}
