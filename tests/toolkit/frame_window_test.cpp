// Proves the frame in its window: the window's life with the frame's, the first-paint rule, paint
// and idle drawing through the back buffer (a paint copies only its damaged area, an idle with
// nothing dirty draws nothing), presses, wheel turns and destruction from outside as the
// window's events deliver them, and what destruction gives back.
#include "platform/cairo/inspect.h"
#include "tests/toolkit/frame_fixture.h"
#include "toolkit/process_state.h"

using namespace toolkit;
using namespace toolkit_tests;

TEST_F(FrameTest, TheWindowLivesAndDiesWithTheFrame) {
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(platform::headless::openWindowCount(), 1u);
    EXPECT_EQ(platform::inspect::width(platform::headless::windowPixels(window())), 120);
    EXPECT_EQ(platform::inspect::height(platform::headless::windowPixels(window())), 90);
    EXPECT_EQ(platform::windowScreenRect(window()).left, 200);
    // While the frame's window exists, it holds one level of the headless thread-services depth.
    // Deleting the frame brings it back to zero.
    EXPECT_EQ(platform::headless::threadServicesDepth(), 1);
    // frameWindowCount is process-wide and counts the frame windows that exist.
    EXPECT_EQ(frameWindowCount, 1);
    EXPECT_TRUE(frame->isOpen());

    int destroyed = 0;
    // The probe adds one to destroyed when it is destroyed, so deleting the frame is shown to
    // destroy its children.
    frame->addView(new ProbeView(CRect(0, 0, 1, 1), "counted", &destroyed));
    delete frame;
    frame = nullptr;
    EXPECT_EQ(platform::headless::openWindowCount(), 0u);
    EXPECT_EQ(platform::headless::threadServicesDepth(), 0);
    EXPECT_EQ(frameWindowCount, 0);
    EXPECT_EQ(destroyed, 1);
}

// A frame without a parent window creates no window. It refuses a drop target, and its idle never
// draws its views.
TEST_F(FrameTest, WithoutAParentThereIsNoWindowAndIdleNeverDraws) {
    auto* loose = new CFrame(CRect(0, 0, 50, 50), nullptr, nullptr);
    auto* probe = new ProbeView(CRect(0, 0, 10, 10));
    loose->addView(probe);
    EXPECT_EQ(platform::headless::openWindowCount(), 1u); // only the fixture's
    EXPECT_FALSE(loose->enableDropTarget(true));
    loose->idle();
    EXPECT_TRUE(probe->events.empty());
    delete loose;
}

TEST_F(FrameTest, TheFirstWindowOfTheProcessReadsTheSwappedButtons) {
    delete frame; // start with no frame window at all
    frame = nullptr;
    platform::headless::setButtonsSwapped(true);
    auto* first = new CFrame(CRect(0, 0, 10, 10), &parent, nullptr);
    // The swapped-button setting is read when a frame window is created while frameWindowCount is
    // 0.
    EXPECT_TRUE(buttonsSwapped);
    platform::headless::setButtonsSwapped(false);
    auto* second = new CFrame(CRect(0, 0, 10, 10), &parent, nullptr);
    // The first frame window still exists, so the changed setting is not read again.
    EXPECT_TRUE(buttonsSwapped) << "read once, while any frame window exists";
    delete first;
    delete second;
    // Both windows are gone and the count is back to 0, so this window reads the setting afresh
    // and sees false.
    auto* third = new CFrame(CRect(0, 0, 10, 10), &parent, nullptr);
    EXPECT_FALSE(buttonsSwapped);
    delete third;
    EXPECT_EQ(frameWindowCount, 0);
}

TEST_F(FrameTest, IdleWaitsForTheFirstPaint) {
    // Until the first paint arrives, idle draws nothing and the window keeps its initial black.
    frame->idle();
    EXPECT_TRUE(left->events.empty());
    EXPECT_EQ(windowPixel(30, 30), 0xFF000000u); // untouched

    // The first paint draws the whole frame: left's red inside its rectangle, and the background
    // colour elsewhere down to the last pixel (119, 89).
    firstPaint();
    EXPECT_EQ(windowPixel(30, 30), kRedPixel);
    EXPECT_EQ(windowPixel(5, 5), kFramePixel);
    EXPECT_EQ(windowPixel(119, 89), kFramePixel);
    // After a full draw the frame is no longer dirty.
    EXPECT_FALSE(frame->isDirty());
}

TEST_F(FrameTest, IdleRedrawsOnlyDirtyViewsAndCopiesTheWholeBuffer) {
    firstPaint();
    clearEvents();
    // Nothing is dirty after the first paint, so this idle calls no view's draw.
    frame->idle();
    EXPECT_TRUE(left->events.empty());
    EXPECT_TRUE(right->events.empty());

    right->colour = CColor{0, 255, 0, 255};
    // Only right is marked dirty. Left is not redrawn but stays red, because its pixels are
    // already in the buffer that is copied whole.
    right->setDirty(true);
    frame->idle();
    EXPECT_TRUE(left->events.empty());
    EXPECT_FALSE(right->events.empty());
    EXPECT_EQ(windowPixel(80, 30), kGreenPixel);
    EXPECT_EQ(windowPixel(30, 30), kRedPixel);
    EXPECT_FALSE(frame->isDirty());
}

TEST_F(FrameTest, APaintCopiesOnlyItsDamagedArea) {
    firstPaint();
    // A change that nobody marked dirty shows only where the window is damaged.
    left->colour = CColor{0, 255, 0, 255};
    right->colour = CColor{0, 255, 0, 255};
    // The damaged area (0, 0)-(55, 90) covers left at x 10..50 but not right at x 60..100. Right's
    // new colour therefore stays unseen even though both changed.
    platform::headless::invalidate(window(), platform::Rect{0, 0, 55, 90});
    platform::dispatchOnePendingPaint(window());
    EXPECT_EQ(windowPixel(30, 30), kGreenPixel);
    EXPECT_EQ(windowPixel(80, 30), kRedPixel);

    clearEvents();
    // Left and right edges are equal, so the damage has zero width and no view is drawn.
    platform::headless::invalidate(window(), platform::Rect{20, 20, 20, 40}); // empty
    platform::dispatchOnePendingPaint(window());
    EXPECT_TRUE(left->events.empty());
}

TEST_F(FrameTest, DrawRectWithAnEmptyRectangleOnlyEndsTheFirstPaintWait) {
    platform::Device* device = platform::createMemoryDevice(120, 90);
    // The context draws into a memory device of the frame's size. It is released before the device
    // is destroyed.
    auto* context = new CDrawContext(frame, device, nullptr);
    // A rectangle of zero width at x 30 draws no view, but it still counts as the first paint.
    frame->drawRect(context, CRect(30, 30, 30, 60));
    EXPECT_TRUE(left->events.empty());
    context->release();
    platform::destroyMemoryDevice(device);

    frame->idle(); // no longer waiting: the dirty frame is drawn
    EXPECT_EQ(windowPixel(30, 30), kRedPixel);
}

TEST_F(FrameTest, DestructionFromOutsideClosesTheFrame) {
    firstPaint();
    // A Destroy event delivered from outside closes the frame without deleting it.
    platform::headless::deliver(window(), event(platform::EventType::Destroy));
    EXPECT_FALSE(frame->isOpen());
    left->colour = CColor{0, 255, 0, 255};
    left->setDirty(true);
    clearEvents();
    // After closing, neither idle nor update draws, so the window keeps its red even though left
    // is dirty and green.
    frame->idle();
    frame->update(nullptr);
    EXPECT_TRUE(left->events.empty());
    EXPECT_EQ(windowPixel(30, 30), kRedPixel);
    // Resizing and reading the position both fail once the frame is closed.
    EXPECT_FALSE(frame->setSize(200, 200));
    int32_t x = 0, y = 0;
    EXPECT_FALSE(frame->getPosition(x, y));
}

TEST_F(FrameTest, APressTakesTheFocusAwayThenReachesTheViewUnderIt) {
    frame->setFocusView(right);
    platform::headless::setInput(platform::InputState{true, false, false, true, false, false});
    platform::Event press = event(platform::EventType::ButtonPress);
    // A press position is taken as frame coordinates as it stands, unlike a wheel position, which
    // is on the screen.
    press.position = platform::Point{20, 30};
    platform::headless::deliver(window(), press);

    // The focus view loses focus before the press is routed to the view under it.
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(right->events, std::vector<std::string>{"loseFocus"});
    ASSERT_EQ(left->events, std::vector<std::string>{"mouse"});
    EXPECT_EQ(left->lastWhere, CPoint(20, 30));
    // The buttons come from the input state read when the press is delivered: the left button plus
    // Shift.
    EXPECT_EQ(left->lastButtons, kButtonLeft | kModShift); // read when the press arrives
}

TEST_F(FrameTest, APressOnNoViewStillTakesTheFocusAway) {
    frame->setFocusView(left);
    platform::Event press = event(platform::EventType::ButtonPress);
    // (110, 80) hits no child, yet the focus is still cleared.
    press.position = platform::Point{110, 80};
    platform::headless::deliver(window(), press);
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_EQ(left->events, std::vector<std::string>{"loseFocus"});
}

TEST_F(FrameTest, AWheelTurnGivesNotchesAsDistanceAtTheFramePoint) {
    struct Case {
        int32_t delta;
        float distance;
    } cases[] = {{120, 1.0f}, {-240, -2.0f}, {60, 0.5f}};
    for (const Case& c : cases) {
        platform::Event wheel = event(platform::EventType::Wheel);
        // The screen point (270, 120) minus the parent origin gives the frame point (70, 20),
        // which is inside right.
        wheel.position = platform::Point{kParentOrigin.x + 70, kParentOrigin.y + 20};
        wheel.wheelDelta = c.delta;
        left->events.clear();
        right->events.clear();
        platform::headless::deliver(window(), wheel);
        ASSERT_EQ(right->events, std::vector<std::string>{"wheel"}) << c.delta;
        EXPECT_EQ(right->lastDistance, c.distance);
        EXPECT_EQ(right->lastWhere, CPoint(70, 20));
        EXPECT_TRUE(left->events.empty());
    }
}

TEST_F(FrameTest, DestructionPutsBackTheCursorFromBeforeTheFirstChoice) {
    // Hand is the cursor before the frame's first choice, and the frame saves it then.
    platform::setCursor(platform::systemCursor(platform::CursorShape::Hand));
    frame->setCursor(1);
    EXPECT_EQ(platform::headless::cursorShape(platform::currentCursor()),
              platform::CursorShape::Wait);
    // Deleting the frame puts the saved cursor back.
    delete frame;
    frame = nullptr;
    EXPECT_EQ(platform::headless::cursorShape(platform::currentCursor()),
              platform::CursorShape::Hand);
}
