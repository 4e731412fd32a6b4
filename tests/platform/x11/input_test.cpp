// Real input through XTest: presses and wheel turns reach the window under the pointer as
// events (wheel notches the host's window too), the button, modifier and pointer state is read
// from the server at once, also after the host destroyed its window mid-drag, and X errors on
// our connection never reach the host's error handler.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <vector>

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
        ASSERT_TRUE(pumpUntil(window, [&] { return recorder.count(EventType::Paint) > 0; }));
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
        ASSERT_TRUE(pumpUntil(window, [&] { return recorder.count(c.type) == 1; }));
        const platform::Event& event = *recorder.last(c.type);
        const bool wheel = c.type == EventType::Wheel;
        EXPECT_EQ(event.position.x, wheel ? kParentX + 20 + offset : 20 + offset);
        EXPECT_EQ(event.position.y, wheel ? kParentY + 30 + offset : 30 + offset);
        EXPECT_EQ(event.wheelDelta, c.wheelDelta);
        EXPECT_EQ(recorder.events.size(), 1u) << "one event per click";
    }
}

// After our window has handled a wheel notch, the host's window gets it too (a press and a
// release of the wheel's button, at the same place), so a host can still scroll its own view.
// Other buttons stay ours.
TEST_F(InputTest, WheelNotchesReachTheHostsWindowAfterOurs) {
    XSelectInput(host.display(), parent, StructureNotifyMask | ButtonPressMask | ButtonReleaseMask);
    XSync(host.display(), False);
    host.movePointer(kParentX + 40, kParentY + 50);
    host.clickButton(1);
    host.clickButton(5);
    ASSERT_TRUE(pumpUntil(window, [&] { return recorder.count(EventType::Wheel) == 1; }));
    XSync(host.display(), False);
    std::vector<XButtonEvent> received;
    XEvent event;
    while (XCheckWindowEvent(host.display(), parent, ButtonPressMask | ButtonReleaseMask, &event))
        received.push_back(event.xbutton);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].type, platform::x11_detail::kButtonPressEvent);
    EXPECT_EQ(received[1].type, ButtonRelease);
    for (const XButtonEvent& button : received) {
        EXPECT_EQ(button.button, 5u);
        EXPECT_EQ(button.x, 40);
        EXPECT_EQ(button.y, 50);
        EXPECT_EQ(button.x_root, kParentX + 40);
        EXPECT_TRUE(button.send_event);
    }
    EXPECT_EQ(recorder.count(EventType::ButtonPress), 1u);
}

TEST_F(InputTest, SidewaysWheelAndPressesOutsideOurWindowGiveNoEvent) {
    host.movePointer(kParentX + 10, kParentY + 10);
    host.clickButton(6);
    host.clickButton(7);
    host.movePointer(kParentX + 310, kParentY + 10);
    host.clickButton(1);
    x11_test::pumpFor(window, 60);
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

// A control's tracking loop inside the press handler: it polls the button state, pumps one
// paint per pass, and ends when the user lets go (here the handler itself lets go on the
// third pass, after something uncovered part of the window on the first).
struct Tracking {
    TestHost* host = nullptr;
    ::Window parent = 0;
    platform::Window* window = nullptr;
    Recorder recorder;
    int passesWithButtonDown = 0;
    size_t paintsDuringTracking = 0;

    static bool handle(void* owner, const platform::Event& event) {
        auto* tracking = static_cast<Tracking*>(owner);
        Recorder::handle(&tracking->recorder, event);
        if (event.type == EventType::ButtonPress) tracking->track();
        return false;
    }
    void track() {
        const size_t paintsBefore = recorder.count(EventType::Paint);
        for (int pass = 0; pass < 100 && platform::inputState().primaryButton; ++pass) {
            ++passesWithButtonDown;
            if (pass == 0) host->destroy(host->createParent(kParentX + 5, kParentY + 5, 20, 20));
            if (pass == 2) host->releaseButton(1);
            platform::dispatchOnePendingPaint(window);
            platform::sleepMilliseconds(20);
        }
        paintsDuringTracking = recorder.count(EventType::Paint) - paintsBefore;
    }
};

TEST(TrackingLoop, SeesTheButtonHeldUntilReleasedAndPaintsMeanwhile) {
    TestHost host;
    Tracking tracking;
    tracking.host = &host;
    const ::Window parent = host.createParent(kParentX, kParentY, 200, 200);
    platform::Window* window = platform::createChildWindow(TestHost::handle(parent), 200, 200,
                                                           Tracking::handle, &tracking);
    ASSERT_NE(window, nullptr);
    tracking.window = window;
    ASSERT_TRUE(pumpUntil(window, [&] { return tracking.recorder.count(EventType::Paint) > 0; }));
    host.movePointer(kParentX + 100, kParentY + 100);
    host.pressButton(1);
    ASSERT_TRUE(
        pumpUntil(window, [&] { return tracking.recorder.count(EventType::ButtonPress) == 1; }));
    EXPECT_EQ(tracking.passesWithButtonDown, 3);
    EXPECT_EQ(tracking.paintsDuringTracking, 1u);
    platform::destroyWindow(window);
}

// A drag goes on while the host destroys its window, and with it ours: the pointer and buttons
// still read what the server reports, and requests on the dead window cost only ignored errors.
TEST(TrackingLoop, ReadsTheServerAfterTheHostsWindowIsDestroyedMidDrag) {
    TestHost host;
    const ::Window parent = host.createParent(kParentX, kParentY, 200, 200);
    Recorder recorder;
    platform::Window* window = platform::createChildWindow(TestHost::handle(parent), 200, 200,
                                                           Recorder::handle, &recorder);
    ASSERT_NE(window, nullptr);
    host.movePointer(kParentX + 50, kParentY + 50);
    host.pressButton(1);
    host.destroy(parent);
    const uint64_t errorsBefore = platform::x11::errorsIgnored();
    platform::resizeWindow(window, 100, 100); // not yet known to be gone
    platform::setCursor(platform::systemCursor(platform::CursorShape::Hand));
    EXPECT_TRUE(platform::inputState().primaryButton);
    host.movePointer(300, 310);
    const platform::Point at = platform::pointerScreenPosition();
    EXPECT_EQ(at.x, 300);
    EXPECT_EQ(at.y, 310);
    host.releaseButton(1);
    EXPECT_FALSE(platform::inputState().primaryButton);
    EXPECT_GT(platform::x11::errorsIgnored(), errorsBefore) << "the dead window's errors counted";
    platform::dispatchPendingEvents(window);
    EXPECT_EQ(recorder.count(EventType::Destroy), 1u);
    platform::destroyWindow(window);
    // With no window of ours left the reads still answer, on a connection of their own.
    EXPECT_FALSE(platform::inputState().primaryButton);
    EXPECT_EQ(platform::pointerScreenPosition().x, 300);
    platform::setCursor(platform::systemCursor(platform::CursorShape::Arrow));
}

// Xlib has one error handler per process, shared with the host. Errors on our connection stop
// at ours; errors on the host's go on to the handler the host had; and a host handler installed
// after ours that passes errors on to its predecessor, which is ours, does not make the two call
// each other for ever.
struct HostHandler {
    static inline std::vector<Display*> seen;
    static inline XErrorHandler predecessor = nullptr;
    static inline bool passOn = false;
    static int handle(Display* display, XErrorEvent* error) {
        seen.push_back(display);
        return passOn && predecessor ? predecessor(display, error) : 0;
    }
};

void failOnHostConnection(TestHost& host) {
    XMapWindow(host.display(), 0x3FFFFF); // no such window
    XSync(host.display(), False);
}

void failOnOurConnection(::Window parent) {
    Recorder recorder; // a parent that is no window: refused with an error on our connection
    EXPECT_EQ(platform::createChildWindow(TestHost::handle(parent + 0x1000), 10, 10,
                                          Recorder::handle, &recorder),
              nullptr);
}

TEST(ErrorHandling, OurErrorsStopAtOursAndTheHostsReachItsHandlerOnce) {
    TestHost host;
    const ::Window parent = host.createParent(0, 0, 100, 100);
    HostHandler::seen.clear();
    HostHandler::passOn = false;
    const XErrorHandler original = XSetErrorHandler(HostHandler::handle);

    Recorder recorder;
    platform::Window* window =
        platform::createChildWindow(TestHost::handle(parent), 50, 50, Recorder::handle, &recorder);
    ASSERT_NE(window, nullptr);
    const uint64_t before = platform::x11::errorsIgnored();
    failOnOurConnection(parent);
    platform::dispatchPendingEvents(window); // every error of that refusal has arrived
    EXPECT_GT(platform::x11::errorsIgnored(), before);
    EXPECT_TRUE(HostHandler::seen.empty());
    failOnHostConnection(host);
    EXPECT_EQ(HostHandler::seen, std::vector<Display*>{host.display()});

    // The host installs a handler of its own that passes everything on to ours; our
    // connection closes and opens again.
    HostHandler::seen.clear();
    HostHandler::passOn = true;
    HostHandler::predecessor = XSetErrorHandler(HostHandler::handle);
    platform::destroyWindow(window);
    window =
        platform::createChildWindow(TestHost::handle(parent), 50, 50, Recorder::handle, &recorder);
    ASSERT_NE(window, nullptr);
    failOnHostConnection(host);
    EXPECT_EQ(HostHandler::seen, std::vector<Display*>{host.display()}) << "once, then done";
    platform::destroyWindow(window);

    XSetErrorHandler(original);
    HostHandler::predecessor = nullptr;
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
