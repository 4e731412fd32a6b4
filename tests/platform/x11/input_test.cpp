// Real input through XTest: presses and wheel turns reach the window under the pointer as
// events, and the button, modifier and pointer state is read from the server at once.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include "platform/x11/x11.h"
#include "tests/platform/x11/test_host.h"

namespace {

using platform::EventType;
using x11_test::pumpUntil;
using x11_test::Recorder;
using x11_test::TestHost;

constexpr int kParentX = 100;
constexpr int kParentY = 80;

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = platform::createChildWindow(TestHost::handle(parent), 300, 200, Recorder::handle,
                                             &recorder);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return recorder.count(EventType::Paint) > 0; }));
    }
    void TearDown() override { platform::destroyWindow(window); }

    TestHost host;
    ::Window parent = host.createParent(kParentX, kParentY, 300, 200);
    Recorder recorder;
    platform::Window* window = nullptr;
};

struct PressCase {
    unsigned int button;
    EventType type;
    int32_t wheelDelta;
};

TEST_F(InputTest, ButtonsArriveAsPressesAtTheWindowPositionAndWheelNotchesAtTheScreenPosition) {
    const PressCase cases[] = {
        {1, EventType::ButtonPress, 0}, {2, EventType::ButtonPress, 0},
        {3, EventType::ButtonPress, 0}, {4, EventType::Wheel, 120},
        {5, EventType::Wheel, -120},
    };
    int offset = 0;
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.button);
        offset += 7;
        recorder.events.clear();
        host.movePointer(kParentX + 20 + offset, kParentY + 30 + offset);
        host.clickButton(c.button);
        ASSERT_TRUE(pumpUntil([&] { return recorder.count(c.type) == 1; }));
        const platform::Event& event = *recorder.last(c.type);
        const bool wheel = c.type == EventType::Wheel;
        EXPECT_EQ(event.position.x, wheel ? kParentX + 20 + offset : 20 + offset);
        EXPECT_EQ(event.position.y, wheel ? kParentY + 30 + offset : 30 + offset);
        EXPECT_EQ(event.wheelDelta, c.wheelDelta);
        EXPECT_EQ(recorder.events.size(), 1u) << "one event per click";
    }
}

TEST_F(InputTest, SidewaysWheelAndPressesOutsideOurWindowGiveNoEvent) {
    host.movePointer(kParentX + 10, kParentY + 10);
    host.clickButton(6);
    host.clickButton(7);
    host.movePointer(kParentX + 310, kParentY + 10);
    host.clickButton(1);
    x11_test::pumpFor(60);
    EXPECT_EQ(recorder.count(EventType::ButtonPress) + recorder.count(EventType::Wheel), 0u);
}

TEST_F(InputTest, HeldButtonsAreReadAtOnceWithoutHandlingEvents) {
    struct Held {
        unsigned int button;
        bool platform::InputState::*field;
    };
    const Held held[] = {{1, &platform::InputState::primaryButton},
                         {2, &platform::InputState::middleButton},
                         {3, &platform::InputState::secondaryButton}};
    host.movePointer(kParentX + 50, kParentY + 50);
    for (const Held& h : held) {
        SCOPED_TRACE(h.button);
        host.pressButton(h.button);
        const platform::InputState down = platform::inputState();
        EXPECT_TRUE(down.*h.field);
        EXPECT_EQ(down.primaryButton + down.middleButton + down.secondaryButton, 1);
        host.releaseButton(h.button);
        EXPECT_FALSE(platform::inputState().*h.field);
    }
}

TEST_F(InputTest, HeldModifiersAreRead) {
    struct Held {
        KeySym key;
        bool platform::InputState::*field;
    };
    const Held held[] = {{XK_Shift_L, &platform::InputState::shift},
                         {XK_Control_L, &platform::InputState::control},
                         {XK_Alt_L, &platform::InputState::alt}};
    for (const Held& h : held) {
        SCOPED_TRACE(h.key);
        host.pressKey(h.key);
        const platform::InputState down = platform::inputState();
        EXPECT_TRUE(down.*h.field);
        EXPECT_EQ(down.shift + down.control + down.alt, 1);
        host.releaseKey(h.key);
        EXPECT_FALSE(platform::inputState().*h.field);
    }
}

TEST_F(InputTest, PointerPositionIsOnTheScreen) {
    host.movePointer(123, 456);
    const platform::Point at = platform::pointerScreenPosition();
    EXPECT_EQ(at.x, 123);
    EXPECT_EQ(at.y, 456);
}

TEST_F(InputTest, SwappedButtonsAreReportedAndThePhysicalPrimaryStaysPrimary) {
    unsigned char map[32];
    const int count = XGetPointerMapping(host.display(), map, sizeof map);
    ASSERT_GE(count, 3);
    unsigned char swapped[32];
    std::copy(map, map + count, swapped);
    std::swap(swapped[0], swapped[2]);
    ASSERT_EQ(XSetPointerMapping(host.display(), swapped, count), MappingSuccess);
    XSync(host.display(), False);
    EXPECT_TRUE(platform::buttonsSwapped());
    host.movePointer(kParentX + 50, kParentY + 50);
    host.pressButton(1);
    const platform::InputState down = platform::inputState();
    host.releaseButton(1);
    XSetPointerMapping(host.display(), map, count);
    XSync(host.display(), False);
    EXPECT_TRUE(down.primaryButton);
    EXPECT_FALSE(down.secondaryButton);
    EXPECT_FALSE(platform::buttonsSwapped());
}

TEST(InputWithoutWindows, ReadsOpenAndCloseTheirOwnConnection) {
    TestHost host;
    host.movePointer(7, 9);
    ASSERT_FALSE(platform::x11::connectionOpen());
    EXPECT_EQ(platform::pointerScreenPosition().x, 7);
    EXPECT_FALSE(platform::inputState().primaryButton);
    EXPECT_FALSE(platform::x11::connectionOpen());
}

TEST(Time, SleepingAdvancesTheTickCountByAboutThatMuch) {
    const uint32_t before = platform::tickCount();
    platform::sleepMilliseconds(40);
    const uint32_t elapsed = platform::tickCount() - before;
    EXPECT_GE(elapsed, 40u);
    EXPECT_LT(elapsed, 400u);
}

} // namespace
