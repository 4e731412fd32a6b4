// What hosts do to a plug-in's window, done to the built plug-in through its record on a real X
// server, with input sent through XTest: the host's window destroyed while a drag's tracking
// loop runs and while a value field is edited; the effect closed while its editor is open, also
// in the middle of an edit; two effects' editors side by side, each dragged; the editor's idle
// called every millisecond and every half second. Whatever happens, every gesture that began
// reaches the host's end-edit request, the plug-in's X connection goes with its last window,
// and an editor opened afterwards works. The sanitizer builds run these too.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/tarvic.h"
#include "tests/editor/x11/plugin_gestures.h"
#include "tests/editor/x11/plugin_session.h"
#include "tests/platform/x11/test_host.h"
#include "tests/support/interface_numbers.h"

namespace {

using namespace plugin_session;

constexpr int kParentX = 40, kParentY = 30;

// Band 2's gain slider (columns 149 to 187, rows 140 to 401), band 5's frequency knob (340 to
// 395 by 466 to 521) and the gain fields of bands 0 and 1 (rows 406 to 441), in editor
// coordinates.
constexpr int kSliderColumn = 168, kKnobTopColumn = 367, kKnobTop = 466, kFieldRow = 423;
constexpr int kFieldColumn[] = {34, 101};
constexpr float kKnobAtTop = 0.49614212f;

const std::vector<Step> kSliderToTheTop = {{kSliderColumn, 300, true},
                                           {kSliderColumn, 200, true},
                                           {kSliderColumn, 90, true},
                                           {kSliderColumn, 90, false}};

using Clock = std::chrono::steady_clock;

class PluginHabitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        recording_host::reset();
        baselineClients = host.clientCount();
    }
    void TearDown() override {
        recording_host::useHand(nullptr);
        for (EffectRecord* effect : effects) {
            dispatch(effect, wire::op::kEditorClose);
            dispatch(effect, wire::op::kClose);
        }
        recording_host::reset();
    }

    EffectRecord* newEffect() {
        EffectRecord* effect = createEffect(recording_host::callback);
        if (effect) effects.push_back(effect);
        return effect;
    }
    // Closes an effect that the test made with newEffect, as opcode 1 does.
    void closeEffect(EffectRecord* effect) {
        dispatch(effect, wire::op::kClose);
        effects.erase(std::find(effects.begin(), effects.end(), effect));
    }
    // An effect whose editor shows itself in `parent`.
    EffectRecord* openedIn(::Window parent) {
        EffectRecord* effect = newEffect();
        if (!effect) return nullptr;
        dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent));
        if (!idleUntil(effects, [&] { return showsItsEffect(effect, parent); })) return nullptr;
        return effect;
    }

    size_t childrenOf(::Window parent) {
        ::Window root = 0, above = 0, *list = nullptr;
        unsigned int count = 0;
        XQueryTree(host.display(), parent, &root, &above, &list, &count);
        if (list) XFree(list);
        return count;
    }
    // Whether the window shows the headless rendering of an editor whose effect holds the
    // parameters of `effect`, in its columns left of `columns`.
    bool showsItsEffect(EffectRecord* effect, ::Window parent, int columns = kWidth) {
        std::vector<float> values;
        for (int32_t i = 0; i < 30; ++i)
            values.push_back(effect->getParameter(effect, i));
        const Picture expected = headlessRendering([&](Tarvic& e) {
            for (int32_t i = 0; i < 30; ++i)
                e.setParameter(i, values[i]);
        });
        return differing(windowPicture(host.display(), parent), expected, columns) == 0;
    }

    // A drag in the window at (x, y) of the screen; the host idles the open editors meanwhile.
    bool drag(int x, int y, const std::vector<Step>& steps) {
        Hand hand(host);
        recording_host::useHand(&hand);
        hand.begin(x, y, steps);
        const bool finished = idleUntil(effects, [&] { return hand.finished(); });
        recording_host::useHand(nullptr);
        return finished;
    }
    // The host's idle for the open editors, about every 10 ms.
    void idleFor(int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            for (EffectRecord* effect : effects)
                dispatch(effect, wire::op::kEditorIdle);
            sleepFor(10);
        }
    }
    // Clicks a gain field and waits for its edit box.
    bool startEditing(::Window parent, int x, int y, int band) {
        Hand hand(host);
        hand.clickAt(x + kFieldColumn[band], y + kFieldRow);
        return idleUntil(effects, [&] { return windowsInTheEditor(host.display(), parent) == 1; });
    }

    x11_test::TestHost host;
    std::vector<EffectRecord*> effects;
    int baselineClients = 0;
};

} // namespace

// The loop ends at the next pass, still holding the button, and the host hears the gesture end.
TEST_F(PluginHabitsTest, TheHostWindowDestroyedDuringADragEndsItsGesture) {
    const ::Window parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
    EffectRecord* effect = openedIn(parent);
    ASSERT_NE(effect, nullptr);
    Hand hand(host);
    int idles = 0;
    recording_host::onIdle([&] {
        if (++idles == 2) host.destroy(parent);
        if (idles == 40) hand.letGo(); // gives up
    });
    recording_host::useHand(&hand);
    std::vector<Step> held;
    for (int v = 300; v > 100; v -= 2)
        held.push_back({kSliderColumn, v, true});
    hand.begin(kParentX, kParentY, held);
    idleUntil({effect}, [&] {
        const std::vector<Request> requests = recording_host::of(effect);
        return !requests.empty() && requests.back().code == wire::request::kEndEdit;
    });
    recording_host::useHand(nullptr);
    recording_host::onIdle(nullptr);
    hand.letGo();
    EXPECT_LT(idles, 40) << "the drag went on after the window was gone";
    const std::vector<Request> requests = recording_host::of(effect);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().code, wire::request::kBeginEdit);
    EXPECT_TRUE(completeGestures(requests));

    for (int pass = 0; pass < 5; ++pass)
        dispatch(effect, wire::op::kEditorIdle);
    dispatch(effect, wire::op::kEditorClose);
    XSync(host.display(), False);
    EXPECT_EQ(host.clientCount(), baselineClients) << "the plug-in's X connection is closed";

    // The editor opens again into a new window, shows the dragged value and takes a drag.
    const ::Window again = host.createParent(kParentX, kParentY, kWidth, kHeight);
    dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(again));
    EXPECT_TRUE(idleUntil({effect}, [&] { return showsItsEffect(effect, again); }));
    recording_host::requests().clear();
    ASSERT_TRUE(drag(kParentX, kParentY, kSliderToTheTop));
    EXPECT_EQ(effect->getParameter(effect, 2), 1.0f);
    EXPECT_TRUE(completeGestures(recording_host::of(effect)));
}

TEST_F(PluginHabitsTest, TheHostWindowDestroyedWhileAFieldIsEditedEndsTheEdit) {
    const ::Window parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
    EffectRecord* effect = openedIn(parent);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(startEditing(parent, kParentX, kParentY, 0));
    Hand(host).type({XK_7});
    idleFor(100); // the key reaches the box
    ASSERT_EQ(recording_host::of(effect).size(), 1u) << "the edit began";

    host.destroy(parent);
    for (int pass = 0; pass < 10; ++pass) {
        dispatch(effect, wire::op::kEditorIdle);
        sleepFor(5);
    }
    EXPECT_TRUE(completeGestures(recording_host::of(effect))) << "before the editor closes";
    dispatch(effect, wire::op::kEditorClose);
    XSync(host.display(), False);
    EXPECT_TRUE(completeGestures(recording_host::of(effect)));
    EXPECT_EQ(host.clientCount(), baselineClients);

    // Typing works in the editor opened again.
    const ::Window again = host.createParent(kParentX, kParentY, kWidth, kHeight);
    dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(again));
    ASSERT_TRUE(idleUntil({effect}, [&] { return showsItsEffect(effect, again); }));
    recording_host::requests().clear();
    ASSERT_TRUE(startEditing(again, kParentX, kParentY, 0));
    Hand(host).type({XK_minus, XK_1, XK_2, XK_Return});
    EXPECT_TRUE(idleUntil({effect}, [&] { return recording_host::of(effect).size() == 3; }));
    EXPECT_EQ(effect->getParameter(effect, 0), 0.4f);
    EXPECT_TRUE(completeGestures(recording_host::of(effect)));
}

TEST_F(PluginHabitsTest, ClosingTheEffectWithItsEditorOpenTakesTheWindowAway) {
    const ::Window parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
    EffectRecord* effect = openedIn(parent);
    ASSERT_NE(effect, nullptr);
    closeEffect(effect);
    XSync(host.display(), False);
    EXPECT_EQ(childrenOf(parent), 0u);
    EXPECT_EQ(host.clientCount(), baselineClients) << "the plug-in's X connection is closed";
    EXPECT_TRUE(recording_host::requests().empty());

    EffectRecord* next = openedIn(parent);
    ASSERT_NE(next, nullptr) << "another effect's editor opens in the same window";
    ASSERT_TRUE(drag(kParentX, kParentY, kSliderToTheTop));
    EXPECT_EQ(next->getParameter(next, 2), 1.0f);
}

// The edit ends as when the editor closes, while the effect is still whole: the typed value
// reaches the effect and the host, and the gesture ends before opcode 1 returns.
TEST_F(PluginHabitsTest, ClosingTheEffectWhileAFieldIsEditedEndsTheGesture) {
    const ::Window parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
    EffectRecord* effect = openedIn(parent);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(startEditing(parent, kParentX, kParentY, 1));
    Hand(host).type({XK_6});
    idleFor(100); // the key reaches the box
    closeEffect(effect);
    const std::vector<Request> requests = recording_host::of(effect);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(completeGestures(requests));
    EXPECT_EQ(requests[0].index, 1);
    EXPECT_EQ(requests[1].code, wire::request::kAutomate);
    EXPECT_EQ(requests[1].value, 42.0f / 60.0f);
    XSync(host.display(), False);
    EXPECT_EQ(childrenOf(parent), 0u);
    EXPECT_EQ(host.clientCount(), baselineClients);
}

// The second window covers the first from column 607 on.
TEST_F(PluginHabitsTest, DragsInTwoEditorsSideBySideReachOnlyTheirOwnEffect) {
    constexpr int kSecondX = 607, kSecondY = 100;
    const ::Window first = host.createParent(0, 0, kWidth, kHeight);
    EffectRecord* one = openedIn(first);
    const ::Window second = host.createParent(kSecondX, kSecondY, kWidth, kHeight);
    EffectRecord* other = openedIn(second);
    ASSERT_TRUE(one && other);
    const float otherGain = other->getParameter(other, 2);
    const float oneFrequency = one->getParameter(one, 25);

    ASSERT_TRUE(drag(0, 0, kSliderToTheTop));
    ASSERT_TRUE(drag(kSecondX, kSecondY,
                     {{kKnobTopColumn, kKnobTop + 27, true},
                      {kKnobTopColumn, kKnobTop, true},
                      {kKnobTopColumn, kKnobTop, false}}));
    ASSERT_TRUE(startEditing(first, 0, 0, 1));
    Hand(host).type({XK_6, XK_Return});
    ASSERT_TRUE(startEditing(second, kSecondX, kSecondY, 0));
    Hand(host).type({XK_minus, XK_1, XK_2, XK_Return});
    idleUntil(effects, [&] { return recording_host::of(other).size() >= 8; });

    EXPECT_EQ(one->getParameter(one, 2), 1.0f);
    EXPECT_EQ(one->getParameter(one, 1), 42.0f / 60.0f);
    EXPECT_EQ(one->getParameter(one, 25), oneFrequency);
    EXPECT_FLOAT_EQ(other->getParameter(other, 25), kKnobAtTop) << "converted to plain and back";
    EXPECT_EQ(other->getParameter(other, 0), 0.4f);
    EXPECT_EQ(other->getParameter(other, 2), otherGain);
    for (EffectRecord* effect : {one, other})
        EXPECT_TRUE(completeGestures(recording_host::of(effect)));
    for (const Request& r : recording_host::of(one))
        EXPECT_TRUE(r.index == 2 || r.index == 1) << r.index;
    for (const Request& r : recording_host::of(other))
        EXPECT_TRUE(r.index == 25 || r.index == 0) << r.index;
    EXPECT_TRUE(idleUntil(effects, [&] {
        return showsItsEffect(other, second) && showsItsEffect(one, first, kSecondX);
    }));
}

// A host's idle timer at either extreme: every millisecond, or twice a second. Drags run their
// own loop; a press, a whole click, typed keys with Enter and a repaint wait for the next idle,
// and all of them still work.
class IdleIntervalTest : public PluginHabitsTest, public ::testing::WithParamInterface<int> {
  protected:
    // The user acts just after an idle: the open editors are idled after every GetParam()
    // milliseconds until `done` or 5 seconds pass.
    bool idleEvery(const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
            for (EffectRecord* effect : effects)
                dispatch(effect, wire::op::kEditorIdle);
            if (done()) return true;
        }
        return done();
    }
};

TEST_P(IdleIntervalTest, DragsTypingAndRepaintsWork) {
    const ::Window parent = host.createParent(kParentX, kParentY, kWidth, kHeight);
    EffectRecord* effect = newEffect();
    ASSERT_NE(effect, nullptr);
    dispatch(effect, wire::op::kEditorOpen, x11_test::TestHost::handle(parent));
    ASSERT_TRUE(idleEvery([&] { return showsItsEffect(effect, parent); })) << "the first paint";

    effect->setParameter(effect, 17, 0.25f); // automation: band 7's Q knob and field move
    EXPECT_TRUE(idleEvery([&] { return showsItsEffect(effect, parent); })) << "repainted";

    Hand hand(host);
    recording_host::useHand(&hand);
    hand.begin(kParentX, kParentY, kSliderToTheTop);
    EXPECT_TRUE(idleEvery([&] { return hand.finished(); }));
    recording_host::useHand(nullptr);
    EXPECT_EQ(effect->getParameter(effect, 2), 1.0f);

    // Pressed and released before the editor hears of it: the slider takes the click where it
    // was made, at the bottom of band 2's track.
    hand.clickAt(kParentX + kSliderColumn, kParentY + 395);
    EXPECT_TRUE(idleEvery([&] { return effect->getParameter(effect, 2) == 0.0f; }));

    hand.clickAt(kParentX + kFieldColumn[0], kParentY + kFieldRow);
    ASSERT_TRUE(idleEvery([&] { return windowsInTheEditor(host.display(), parent) == 1; }));
    hand.type({XK_minus, XK_1, XK_2, XK_Return});
    EXPECT_TRUE(idleEvery([&] { return windowsInTheEditor(host.display(), parent) == 0; }));
    EXPECT_TRUE(idleEvery([&] { return effect->getParameter(effect, 0) == 0.4f; }));
    EXPECT_TRUE(completeGestures(recording_host::of(effect)));
    EXPECT_TRUE(idleEvery([&] { return showsItsEffect(effect, parent); })) << "repainted";
}

INSTANTIATE_TEST_SUITE_P(Milliseconds, IdleIntervalTest, ::testing::Values(1, 500));
