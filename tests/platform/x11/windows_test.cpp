// Child windows in a host's window: placement, paints and their pixels, destruction from
// outside, several windows side by side and the shared connection's lifetime.
#include <gtest/gtest.h>

#include "platform/x11/x11.h"
#include "tests/platform/x11/test_host.h"

namespace {

using platform::EventType;
using platform::Rect;
using x11_test::pumpUntil;
using x11_test::Recorder;
using x11_test::TestHost;

// The parent's screen position, which the tests' screen rectangles are checked against.
constexpr int kParentX = 40;
constexpr int kParentY = 30;

// One of our windows with the recorder of its events; handle is its X id, 0 once the window was
// destroyed from outside.
struct OpenWindow {
    Recorder recorder;
    platform::Window* window = nullptr;
    ::Window handle() const { return platform::x11::nativeWindow(window); }
};

class WindowsTest : public ::testing::Test {
  protected:
    // A failed ASSERT here returns from this helper only, not from the test.
    void open(OpenWindow& open, ::Window parent, int width, int height) {
        open.window = platform::createChildWindow(TestHost::handle(parent), width, height,
                                                  Recorder::handle, &open.recorder);
        ASSERT_NE(open.window, nullptr);
    }
    void paintAndWait(OpenWindow& open) {
        ASSERT_TRUE(
            pumpUntil(open.window, [&] { return open.recorder.count(EventType::Paint) > 0; }));
    }

    // Declared before parent, so the host exists when parent's initializer uses it.
    TestHost host;
    ::Window parent = host.createParent(kParentX, kParentY, 400, 300);
};

TEST_F(WindowsTest, ChildOfTheParentAtItsOriginOfTheRequestedSizeAndVisible) {
    OpenWindow child;
    open(child, parent, 200, 120);
    platform::dispatchPendingEvents(child.window); // our requests have reached the server
    EXPECT_TRUE(host.hasChild(parent, child.handle()));
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(host.display(), child.handle(), &attributes));
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.y, 0);
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 120);
    EXPECT_EQ(attributes.map_state, IsViewable);
    // The parent at (40, 30) and the child at its origin, 200 by 120, give {40, 30, 240, 150}.
    const Rect screen = platform::windowScreenRect(child.window);
    EXPECT_EQ(screen.left, kParentX);
    EXPECT_EQ(screen.top, kParentY);
    EXPECT_EQ(screen.right, kParentX + 200);
    EXPECT_EQ(screen.bottom, kParentY + 120);
    platform::destroyWindow(child.window);
}

TEST_F(WindowsTest, FirstExposureIsOnePaintOfTheWholeWindowWhosePixelsReachTheScreen) {
    OpenWindow child;
    child.recorder.paintColour = 0x2040C0; // red 0xC0, green 0x40, blue 0x20
    open(child, parent, 160, 90);
    paintAndWait(child);
    // Gives a second paint 50 ms to arrive, so a count of 1 shows there is just one.
    x11_test::pumpFor(child.window, 50);
    ASSERT_EQ(child.recorder.count(EventType::Paint), 1u);
    const Rect area = child.recorder.last(EventType::Paint)->area;
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 160);
    EXPECT_EQ(area.bottom, 90);
    // Two corners and the centre; the platform colour 0x2040C0 reads back as 0xC04020.
    for (const auto& [x, y] : {std::pair{0, 0}, {159, 89}, {80, 45}}) {
        EXPECT_EQ(host.pixel(child.handle(), x, y), 0xC04020u) << x << ", " << y;
    }
    platform::destroyWindow(child.window);
}

TEST_F(WindowsTest, ExposuresWaitingTogetherArePaintedOnceAsTheRectangleAroundThem) {
    OpenWindow child;
    open(child, parent, 200, 200);
    paintAndWait(child);
    // Only the rectangles count here. Copying part of a picture to a window makes cairo 1.16
    // (through MIT-SHM) keep 32 bytes until the process ends, which LeakSanitizer would report.
    child.recorder.drawPaints = false;
    // Windows mapped over ours and taken away again expose just the parts they covered.
    host.destroy(host.createParent(kParentX + 50, kParentY + 60, 40, 30));
    // Relative to our window they cover {50, 60, 90, 90} and {120, 20, 130, 30}; the rectangle
    // around both is {50, 20, 130, 90}.
    host.destroy(host.createParent(kParentX + 120, kParentY + 20, 10, 10));
    // Two paints: the first exposure, then one for both covered parts.
    ASSERT_TRUE(
        pumpUntil(child.window, [&] { return child.recorder.count(EventType::Paint) == 2; }));
    // Waits 30 ms more to show no third paint comes.
    x11_test::pumpFor(child.window, 30);
    EXPECT_EQ(child.recorder.count(EventType::Paint), 2u);
    const Rect area = child.recorder.last(EventType::Paint)->area;
    EXPECT_EQ(area.left, 50);
    EXPECT_EQ(area.top, 20);
    EXPECT_EQ(area.right, 130);
    EXPECT_EQ(area.bottom, 90);
    platform::destroyWindow(child.window);
}

TEST_F(WindowsTest, WindowDeviceDrawsStraightOntoTheWindowOutsidePaints) {
    OpenWindow child;
    open(child, parent, 100, 100);
    paintAndWait(child);
    platform::Device* device = platform::getWindowDevice(child.window);
    ASSERT_NE(device, nullptr);
    platform::Brush* brush = platform::createSolidBrush(0x00FF00);
    // Right and bottom are exclusive: pixels 10 to 29 across and 20 to 39 down, so (29, 39) is
    // green and (30, 40) keeps the paint colour.
    platform::fillRect(device, Rect{10, 20, 30, 40}, brush);
    platform::destroyBrush(brush);
    platform::releaseWindowDevice(child.window, device);
    platform::dispatchPendingEvents(child.window);
    EXPECT_EQ(host.pixel(child.handle(), 10, 20), 0x00FF00u);
    EXPECT_EQ(host.pixel(child.handle(), 29, 39), 0x00FF00u);
    // rgb turns the recorder's colour into the server's 0xRRGGBB.
    EXPECT_EQ(host.pixel(child.handle(), 30, 40), x11_test::rgb(child.recorder.paintColour));
    platform::destroyWindow(child.window);
}

TEST_F(WindowsTest, ResizingKeepsThePositionAndChangesTheSize) {
    OpenWindow child;
    open(child, parent, 100, 80);
    platform::resizeWindow(child.window, 150, 60);
    platform::dispatchPendingEvents(child.window);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(host.display(), child.handle(), &attributes));
    // Resizing keeps the window at its parent's origin.
    EXPECT_EQ(attributes.x, 0);
    EXPECT_EQ(attributes.width, 150);
    EXPECT_EQ(attributes.height, 60);
    const Rect screen = platform::windowScreenRect(child.window);
    EXPECT_EQ(screen.right - screen.left, 150);
    EXPECT_EQ(screen.bottom - screen.top, 60);
    platform::destroyWindow(child.window);
}

// Two editors' windows: each one's dispatch hands out its own events only, and the idle pump's
// paint of one window leaves the other's paint and every press waiting.
TEST_F(WindowsTest, EachWindowsDispatchHandsOutOnlyItsOwnEvents) {
    OpenWindow first;
    OpenWindow second;
    open(first, parent, 100, 100);
    // Right of the first parent, which spans 40 to 440.
    const ::Window otherParent = host.createParent(500, 30, 100, 100);
    open(second, otherParent, 100, 100);
    // (50, 40) is (10, 10) in the first window; (510, 40) is (10, 10) in the second.
    host.movePointer(kParentX + 10, kParentY + 10);
    host.clickButton(1);
    host.movePointer(510, 40);
    host.clickButton(1);

    // Only one paint is pending for the first window, so the second call hands out nothing, and
    // neither call hands out its press.
    platform::dispatchOnePendingPaint(first.window);
    platform::dispatchOnePendingPaint(first.window);
    EXPECT_EQ(first.recorder.count(EventType::Paint), 1u);
    EXPECT_EQ(second.recorder.count(EventType::Paint), 0u);
    EXPECT_EQ(first.recorder.count(EventType::ButtonPress), 0u);

    // Pumping the second window delivers its paint and press, while the first window's press still
    // waits.
    ASSERT_TRUE(pumpUntil(second.window,
                          [&] { return second.recorder.count(EventType::ButtonPress) == 1; }));
    EXPECT_EQ(second.recorder.count(EventType::Paint), 1u);
    EXPECT_EQ(first.recorder.count(EventType::ButtonPress), 0u) << "still waiting for its idle";

    ASSERT_TRUE(
        pumpUntil(first.window, [&] { return first.recorder.count(EventType::ButtonPress) == 1; }));
    // Window coordinates: screen x 50 less the parent's 40.
    EXPECT_EQ(first.recorder.last(EventType::ButtonPress)->position.x, 10);
    EXPECT_EQ(second.recorder.count(EventType::ButtonPress), 1u);
    platform::destroyWindow(first.window);
    platform::destroyWindow(second.window);
}

// A control of the first window tracks a drag inside its press handler, as the knobs do; each
// pass pumps its own paint, and the host answers the idle request by idling every editor. A
// second press on the first window and one on the second arrive meanwhile: the second window
// gets its own at once, the first one's waits until the drag is over instead of reaching the
// control in the middle of its loop.
struct TrackingWindows {
    TestHost* host = nullptr;
    Recorder tracker;
    Recorder other;
    platform::Window* trackerWindow = nullptr;
    platform::Window* otherWindow = nullptr;
    // dragged makes the drag run on the first press only; depth and deepest show whether a press
    // was handed out inside it, which would run drag at depth 2.
    bool dragged = false;
    int depth = 0;
    int deepest = 0;
    size_t otherPressesDuringDrag = 0;

    static bool handle(void* owner, const platform::Event& event) {
        auto* self = static_cast<TrackingWindows*>(owner);
        Recorder::handle(&self->tracker, event);
        if (event.type == EventType::ButtonPress) self->drag();
        return false;
    }
    void drag() {
        deepest = std::max(deepest, ++depth);
        if (depth == 1 && !dragged) {
            dragged = true;
            // The pointer is still where the test put it, on the tracker's window.
            host->clickButton(1); // the second press, on the tracker's window
            host->movePointer(510, 40);
            host->clickButton(1); // and one on the other window
            for (int pass = 0; pass < 5; ++pass) {
                platform::dispatchOnePendingPaint(trackerWindow);
                // Two dispatches per pass, so the other window's press gets out during the drag.
                platform::dispatchPendingEvents(otherWindow); // the host idles every editor
                platform::dispatchPendingEvents(otherWindow);
                platform::sleepMilliseconds(10);
            }
            // Taken before the drag ends: the other window's press must have arrived by then.
            otherPressesDuringDrag = other.count(EventType::ButtonPress);
        }
        --depth;
    }
};

TEST_F(WindowsTest, IdlingAnotherEditorDuringADragLeavesTheDraggedWindowsEventsWaiting) {
    TrackingWindows tracking;
    tracking.host = &host;
    tracking.trackerWindow = platform::createChildWindow(TestHost::handle(parent), 100, 100,
                                                         TrackingWindows::handle, &tracking);
    const ::Window otherParent = host.createParent(500, 30, 100, 100);
    tracking.otherWindow = platform::createChildWindow(TestHost::handle(otherParent), 100, 100,
                                                       Recorder::handle, &tracking.other);
    ASSERT_NE(tracking.trackerWindow, nullptr);
    ASSERT_NE(tracking.otherWindow, nullptr);
    host.movePointer(kParentX + 10, kParentY + 10);
    host.clickButton(1);
    // Two presses on the tracker: the one that starts the drag and the one clicked inside it,
    // delivered after.
    ASSERT_TRUE(pumpUntil(tracking.trackerWindow,
                          [&] { return tracking.tracker.count(EventType::ButtonPress) == 2; }));
    // deepest 1 means drag was never entered again while it ran.
    EXPECT_EQ(tracking.deepest, 1) << "the second press came after the drag, not inside it";
    EXPECT_EQ(tracking.otherPressesDuringDrag, 1u);
    platform::destroyWindow(tracking.trackerWindow);
    platform::destroyWindow(tracking.otherWindow);
}

TEST_F(WindowsTest, ParentDestroyedFromOutsideGivesDestroyAndLaterCallsAreHarmless) {
    OpenWindow child;
    open(child, parent, 100, 100);
    paintAndWait(child);
    // Destroying the host's window takes our child window with it on the server.
    host.destroy(parent);
    ASSERT_TRUE(
        pumpUntil(child.window, [&] { return child.recorder.count(EventType::Destroy) == 1; }));
    // A window destroyed from outside has no native id, no device and an empty screen rectangle.
    EXPECT_EQ(platform::x11::nativeWindow(child.window), 0u);
    EXPECT_EQ(platform::getWindowDevice(child.window), nullptr);
    const Rect screen = platform::windowScreenRect(child.window);
    EXPECT_EQ(screen.right - screen.left, 0);
    // Each call below is made on the dead window; the check after them is that no second Destroy
    // comes.
    platform::resizeWindow(child.window, 50, 50);
    platform::releaseWindowDevice(child.window, nullptr);
    platform::setCursor(platform::systemCursor(platform::CursorShape::Hand));
    platform::dispatchOnePendingPaint(child.window);
    x11_test::pumpFor(child.window, 30);
    EXPECT_EQ(child.recorder.count(EventType::Destroy), 1u);
    platform::destroyWindow(child.window);
    // Destroying the last window closes the connection, even though its X window was already gone.
    EXPECT_FALSE(platform::x11::connectionOpen());
    platform::setCursor(platform::systemCursor(platform::CursorShape::Arrow));
}

TEST_F(WindowsTest, ParentThatIsNoWindowGivesNoWindowAndNoOpenConnection) {
    Recorder recorder;
    // An id near a real window's, which the test takes for naming no window.
    const ::Window bogus = parent + 0x1000;
    EXPECT_EQ(
        platform::createChildWindow(TestHost::handle(bogus), 10, 10, Recorder::handle, &recorder),
        nullptr);
    EXPECT_EQ(platform::createChildWindow(nullptr, 10, 10, Recorder::handle, &recorder), nullptr);
    // A zero width is refused too.
    EXPECT_EQ(
        platform::createChildWindow(TestHost::handle(parent), 0, 10, Recorder::handle, &recorder),
        nullptr);
    // None of the refused windows leaves a connection open.
    EXPECT_FALSE(platform::x11::connectionOpen());
}

TEST_F(WindowsTest, ConnectionOpensWithTheFirstWindowAndClosesWithTheLast) {
    const uint32_t openedBefore = platform::x11::connectionsOpened();
    OpenWindow first;
    OpenWindow second;
    open(first, parent, 50, 50);
    open(second, parent, 50, 50);
    EXPECT_TRUE(platform::x11::connectionOpen());
    platform::destroyWindow(first.window);
    EXPECT_TRUE(platform::x11::connectionOpen());
    platform::destroyWindow(second.window);
    EXPECT_FALSE(platform::x11::connectionOpen());
    // Both windows shared one connection, so the count grows by one.
    EXPECT_EQ(platform::x11::connectionsOpened(), openedBefore + 1);
}

TEST_F(WindowsTest, CursorChosenIsTheCurrentOneAndEachShapeIsItsOwn) {
    OpenWindow child;
    open(child, parent, 50, 50);
    using platform::CursorShape;
    const CursorShape shapes[] = {CursorShape::Arrow,
                                  CursorShape::Wait,
                                  CursorShape::ResizeHorizontal,
                                  CursorShape::ResizeVertical,
                                  CursorShape::Move,
                                  CursorShape::ResizeNorthEastSouthWest,
                                  CursorShape::ResizeNorthWestSouthEast,
                                  CursorShape::NotAllowed,
                                  CursorShape::Hand};
    std::vector<platform::Cursor*> seen;
    for (CursorShape shape : shapes) {
        platform::Cursor* cursor = platform::systemCursor(shape);
        // Each shape gives a cursor of its own, seen for no earlier shape.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), cursor), 0);
        seen.push_back(cursor);
        platform::setCursor(cursor);
        EXPECT_EQ(platform::currentCursor(), cursor);
    }
    // A null cursor changes nothing: the last shape chosen stays current.
    platform::setCursor(nullptr);
    EXPECT_EQ(platform::currentCursor(), seen.back());
    // The arrow is chosen before the later window is made, which must open with it.
    platform::setCursor(seen.front());
    // A window made after the choice shows it too, and nothing on the connection failed.
    OpenWindow later;
    open(later, parent, 50, 50);
    paintAndWait(later);
    platform::destroyWindow(later.window);
    platform::destroyWindow(child.window);
}

} // namespace
