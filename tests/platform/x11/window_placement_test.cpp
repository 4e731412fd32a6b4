// Proves where our window is found among the host's windows on a real server: its outer window
// (the first of it and its ancestors that is top-level, managed by a window manager, or inside
// a parent more than 60 pixels larger or smaller) with that window's origin in its parent, and
// the host's window's rectangle in its own parent. Host windows destroyed under us answer false.
#include <gtest/gtest.h>

#include "platform/x11/x11.h"
#include "tests/platform/x11/test_host.h"
#include "tests/support/platform_geometry.h"

#include <X11/Xatom.h>

namespace {

using platform::Point;
using platform::Rect;
using x11_test::TestHost;

constexpr int kOurWidth = 300;
constexpr int kOurHeight = 200;

class WindowPlacementTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::destroyWindow(window); }

    ::Window child(::Window parent, int x, int y, int width, int height) {
        const ::Window made =
            XCreateSimpleWindow(host.display(), parent, x, y, width, height, 0, 0, 0x404040);
        XMapWindow(host.display(), made);
        XSync(host.display(), False);
        return made;
    }
    // As a window manager marks the client windows it manages.
    void markManaged(::Window client) {
        const Atom state = XInternAtom(host.display(), "WM_STATE", False);
        const long normal[2] = {1, 0};
        XChangeProperty(host.display(), client, state, state, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(normal), 2);
        XSync(host.display(), False);
    }
    void open(::Window hostWindow) {
        window = platform::createChildWindow(TestHost::handle(hostWindow), kOurWidth, kOurHeight,
                                             x11_test::Recorder::handle, &recorder);
        ASSERT_NE(window, nullptr);
    }
    Point outerOrigin() {
        Point origin{-1, -1};
        EXPECT_TRUE(platform::outerWindowOrigin(window, origin));
        return origin;
    }
    Rect hostRect() {
        Rect rect{-1, -1, -1, -1};
        EXPECT_TRUE(platform::parentWindowRect(window, rect));
        return rect;
    }

    TestHost host;
    x11_test::Recorder recorder;
    platform::Window* window = nullptr;
};

} // namespace

TEST_F(WindowPlacementTest, AHostWindowOfTheEditorsSizeOnTheRootIsTheOuterWindow) {
    open(host.createParent(40, 30, kOurWidth + 60, kOurHeight));
    EXPECT_TRUE(outerOrigin() == (Point{40, 30})) << "its origin on the screen";
    EXPECT_TRUE(hostRect() == (Rect{40, 30, 40 + kOurWidth + 60, 30 + kOurHeight}));
}

TEST_F(WindowPlacementTest, AHostWindowInsideALargerOneIsTheOuterWindow) {
    const ::Window application = host.createParent(100, 50, 800, 600);
    open(child(application, 15, 25, kOurWidth, kOurHeight));
    EXPECT_TRUE(outerOrigin() == (Point{15, 25}));
    EXPECT_TRUE(hostRect() == (Rect{15, 25, 15 + kOurWidth, 25 + kOurHeight}));
}

TEST_F(WindowPlacementTest, InAMuchLargerHostWindowOurOwnIsTheOuterWindow) {
    open(host.createParent(100, 50, kOurWidth, kOurHeight + 61));
    EXPECT_TRUE(outerOrigin() == (Point{0, 0}));
    EXPECT_TRUE(hostRect() == (Rect{100, 50, 100 + kOurWidth, 50 + kOurHeight + 61}));
}

// A window manager's frame around the host's client window, all of about the editor's size: the
// walk stops at the managed client window, or goes on to the frame when nothing is managed.
TEST_F(WindowPlacementTest, TheWalkStopsAtAWindowTheWindowManagerManages) {
    const ::Window frame = host.createParent(200, 150, kOurWidth, kOurHeight + 24);
    const ::Window client = child(frame, 0, 24, kOurWidth, kOurHeight);
    open(child(client, 0, 0, kOurWidth, kOurHeight));
    EXPECT_TRUE(outerOrigin() == (Point{200, 150})) << "nothing managed: up to the top level";
    markManaged(client);
    EXPECT_TRUE(outerOrigin() == (Point{0, 24})) << "the client, in the manager's frame";
    EXPECT_TRUE(hostRect() == (Rect{0, 0, kOurWidth, kOurHeight}));
}

TEST_F(WindowPlacementTest, HostWindowsDestroyedUnderUsAnswerFalse) {
    const ::Window parent = host.createParent(40, 30, kOurWidth, kOurHeight);
    open(parent);
    host.destroy(parent);
    Point origin{0, 0};
    Rect rect{0, 0, 0, 0};
    EXPECT_FALSE(platform::outerWindowOrigin(window, origin)) << "before the destruction is read";
    EXPECT_FALSE(platform::parentWindowRect(window, rect));
    platform::dispatchPendingEvents(window);
    EXPECT_FALSE(platform::outerWindowOrigin(window, origin)) << "and after";
    EXPECT_FALSE(platform::parentWindowRect(window, rect));
    EXPECT_FALSE(platform::outerWindowOrigin(nullptr, origin));
}
