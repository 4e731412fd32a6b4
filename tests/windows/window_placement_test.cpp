// Where our window is found among the host's windows under the Win32 back end: the outermost
// of it and its child-window ancestors that hugs it (within 60 pixels each way), with that
// window's origin in its parent, and the host's window's rectangle in its own parent. Host
// windows destroyed under us answer false.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/platform.h"
#include "tests/support/platform_geometry.h"
#include "tests/windows/test_host.h"

namespace {

using platform::Point;
using platform::Rect;

// Hosts built exactly 60 pixels wider than this still count as hugging our window, while hosts 61
// pixels taller do not, which brackets the margin from both sides.
constexpr int kOurWidth = 300;
constexpr int kOurHeight = 200;

// Events are not handled; false is returned for every one.
bool ignoreEvents(void*, const platform::Event&) {
    return false;
}

class WindowPlacementTest : public ::testing::Test {
  protected:
    // Our window goes first, then the top host if it still exists; the IsWindow test keeps an
    // already destroyed host from being destroyed twice, and pumping lets the teardown messages
    // run.
    void TearDown() override {
        platform::destroyWindow(window);
        if (top && IsWindow(top)) DestroyWindow(top);
        windows_test::pumpFor(20);
    }
    // A plain visible STATIC child, used as an intermediate host window between the top window and
    // ours.
    HWND child(HWND parent, int x, int y, int width, int height) {
        return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    void open(HWND hostWindow) {
        window =
            platform::createChildWindow(hostWindow, kOurWidth, kOurHeight, &ignoreEvents, nullptr);
        ASSERT_NE(window, nullptr);
        windows_test::pumpFor(20);
    }
    Point outerOrigin() {
        // A sentinel that a failed query would leave in place, so a failure also breaks the
        // comparison.
        Point origin{-1, -1};
        EXPECT_TRUE(platform::outerWindowOrigin(window, origin));
        return origin;
    }
    Rect hostRect() {
        Rect rect{-1, -1, -1, -1};
        EXPECT_TRUE(platform::parentWindowRect(window, rect));
        return rect;
    }

    HWND top = nullptr;
    platform::Window* window = nullptr;
};

} // namespace

// The top-level host is 360 by 200, within the margin, so it is the outer window; its parent is
// the screen, so origin and rectangle are in screen coordinates: right 400, bottom 230.
TEST_F(WindowPlacementTest, ATopLevelHostWindowOfTheEditorsSizeIsTheOuterWindow) {
    top = windows_test::createHostWindow(40, 30, kOurWidth + 60, kOurHeight);
    open(top);
    EXPECT_TRUE(outerOrigin() == (Point{40, 30})) << "its origin on the screen";
    EXPECT_TRUE(hostRect() == (Rect{40, 30, 40 + kOurWidth + 60, 30 + kOurHeight}));
}

// The 800 by 600 top window is far too large to hug, so the child of exactly our size, at 15,25 in
// the top window's client area, is the outermost.
TEST_F(WindowPlacementTest, AHostChildWindowInsideALargerOneIsTheOuterWindow) {
    top = windows_test::createHostWindow(100, 50, 800, 600);
    open(child(top, 15, 25, kOurWidth, kOurHeight));
    EXPECT_TRUE(outerOrigin() == (Point{15, 25})) << "in the application's client area";
    EXPECT_TRUE(hostRect() == (Rect{15, 25, 15 + kOurWidth, 25 + kOurHeight}));
}

// 61 extra pixels of height put the host past the margin, so our own window is outermost, at 0,0
// in its parent; the host rectangle is still reported: right 400, bottom 311.
TEST_F(WindowPlacementTest, InAMuchLargerHostWindowOurOwnIsTheOuterWindow) {
    top = windows_test::createHostWindow(100, 50, kOurWidth, kOurHeight + 61);
    open(top);
    EXPECT_TRUE(outerOrigin() == (Point{0, 0}));
    EXPECT_TRUE(hostRect() == (Rect{100, 50, 100 + kOurWidth, 50 + kOurHeight + 61}));
}

TEST_F(WindowPlacementTest, HostWindowsDestroyedUnderUsAnswerFalse) {
    top = windows_test::createHostWindow(40, 30, 800, 600);
    HWND host = child(top, 10, 10, kOurWidth, kOurHeight);
    open(host);
    // Destroying the intermediate host also destroys its child windows, ours included, under
    // Win32; a null window is refused as well.
    DestroyWindow(host);
    Point origin{0, 0};
    Rect rect{0, 0, 0, 0};
    EXPECT_FALSE(platform::outerWindowOrigin(window, origin));
    EXPECT_FALSE(platform::parentWindowRect(window, rect));
    EXPECT_FALSE(platform::outerWindowOrigin(nullptr, origin));
}
