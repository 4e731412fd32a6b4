// Proves the frame's routing: keys to the focus view, then the modal view, then Tab traversal in
// the order views were added (through nested containers too); a modal view taking presses,
// keys and the wheel; the wheel to the view under the point; invalidation, the pointer in frame
// coordinates and suspended updates.
#include "platform/cairo/inspect.h"
#include "tests/support/interface_numbers.h"
#include "tests/toolkit/frame_fixture.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// Builds a KeyRecord whose first field is always 0, so the tests here tell keys apart only by
// virtual key and modifier bits.
KeyRecord key(uint8_t virtualKey, uint8_t modifiers = 0) {
    return KeyRecord{0, virtualKey, modifiers};
}

} // namespace

// Each onKeyDown asks the focus view first and falls back to the modal view only when the focus
// view answers -1.
TEST_F(FrameTest, KeysGoToTheFocusViewThenTheModalView) {
    auto* modal = new ProbeView(CRect(0, 60, 120, 90), "modal");
    left->keyAnswer = -1;
    modal->keyAnswer = 7;
    frame->setFocusView(left);
    KeyRecord k = key(0);
    // No modal view is set yet, so the focus view's -1 is the frame's answer.
    EXPECT_EQ(frame->onKeyDown(k), -1) << "nobody handles it";
    left->keyAnswer = 3;
    EXPECT_EQ(frame->onKeyDown(k), 3);

    left->keyAnswer = -1;
    ASSERT_TRUE(frame->setModalView(modal));
    // Left still answers -1, so the key falls through to the modal view and its 7 comes back.
    EXPECT_EQ(frame->onKeyDown(k), 7);
    // Left sees all three keys, including the one the modal view answered, which shows the focus
    // view is asked first every time.
    EXPECT_EQ(left->events, (std::vector<std::string>{"key", "key", "key"}));
    // The modal view is cleared before the release because the frame holds it as a child until
    // then.
    frame->setModalView(nullptr);
    modal->release();
}

TEST_F(FrameTest, TabMovesTheFocusInTheOrderViewsWereAdded) {
    auto* third = new ProbeView(CRect(0, 60, 10, 70), "third");
    frame->addView(third);
    for (ProbeView* v : {left, right, third})
        v->setWantsFocus(true);
    struct Step {
        uint8_t modifiers;
        CView* expected;
    } steps[] = {{0, left},
                 {0, right},
                 {0, third},
                 {wire::modifier::kShift, right},
                 {wire::modifier::kShift, left}};
    // Starting with no focus, forward Tab goes to the first view added, then to the next ones.
    // Shift walks back in the same order, and every step reports the key as handled (1).
    for (const Step& s : steps) {
        KeyRecord tab = key(wire::vkey::kTab, s.modifiers);
        EXPECT_EQ(frame->onKeyDown(tab), 1);
        EXPECT_EQ(frame->getFocusView(), s.expected);
    }
    // Past the last one the focus goes and the key is not handled, so the host sees it.
    frame->setFocusView(third);
    KeyRecord tab = key(wire::vkey::kTab);
    EXPECT_EQ(frame->onKeyDown(tab), -1);
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

// None of the fixture's views wants focus, so Tab finds no target.
TEST_F(FrameTest, TabWithNoViewWantingFocusIsNotHandled) {
    KeyRecord tab = key(wire::vkey::kTab);
    EXPECT_EQ(frame->onKeyDown(tab), -1);
    EXPECT_EQ(frame->getFocusView(), nullptr);
}

TEST_F(FrameTest, TabLeavesANestedContainerForTheFramesNextView) {
    auto* box = new CViewContainer(CRect(0, 60, 60, 90));
    auto* inner = new ProbeView(CRect(0, 0, 10, 10), "inner");
    auto* after = new ProbeView(CRect(70, 60, 80, 70), "after");
    frame->addView(box);
    box->addView(inner);
    frame->addView(after);
    inner->setWantsFocus(true);
    after->setWantsFocus(true);

    frame->setFocusView(inner);
    // The false flag moves forward. Inner is the box's only focusable child, so the focus leaves
    // the box for the frame's next view.
    EXPECT_TRUE(frame->moveFocus(nullptr, false));
    EXPECT_EQ(frame->getFocusView(), after);
    // The true flag moves backwards, from after into the box added just before it.
    EXPECT_TRUE(frame->moveFocus(nullptr, true));
    EXPECT_EQ(frame->getFocusView(), inner) << "backwards descends into the container";
}

TEST_F(FrameTest, AModalViewTakesPressesKeysAndTheWheelAndRefusesTab) {
    auto* modal = new ProbeView(CRect(0, 60, 120, 90), "modal");
    auto* other = new ProbeView(CRect(0, 0, 5, 5), "other");
    left->setWantsFocus(true);
    ASSERT_TRUE(frame->setModalView(modal));
    // A second modal view is refused while one is set, and the first one stays.
    EXPECT_FALSE(frame->setModalView(other)) << "one at a time";
    EXPECT_EQ(frame->getModalView(), modal);
    // Setting a modal view also makes it a child of the frame.
    EXPECT_TRUE(frame->isChild(modal));
    // While a modal view is set it counts as the view under the cursor, wherever the pointer is.
    EXPECT_EQ(frame->getViewUnderCursor(), modal);

    CPoint onLeft(20, 20), onModal(20, 70);
    // (20, 20) lies inside left but outside the modal rectangle (0, 60)-(120, 90).
    frame->onMouseDown(nullptr, onLeft, kButtonLeft);
    EXPECT_TRUE(left->events.empty()) << "outside the modal view a press reaches nobody";
    frame->onMouseDown(nullptr, onModal, kButtonLeft);
    EXPECT_EQ(modal->events, std::vector<std::string>{"mouse"});

    // The wheel at a point over left still goes to the modal view and is reported as handled.
    EXPECT_TRUE(frame->onWheel(nullptr, onLeft, 1.0f));
    EXPECT_EQ(modal->events.back(), "wheel");
    // Focus traversal is refused while a modal view is set, even though left wants focus.
    EXPECT_FALSE(frame->moveFocus(nullptr, false));

    ASSERT_TRUE(frame->setModalView(nullptr));
    EXPECT_FALSE(frame->isChild(modal));
    EXPECT_EQ(modal->getNbReference(), 1) << "removed without release: the caller's again";
    modal->release();
    other->release();
}

TEST_F(FrameTest, TheWheelGoesToTheViewUnderThePoint) {
    // (70, 20) lies inside right, whose rectangle is (60, 10)-(100, 50). The distance reaches it
    // unchanged.
    EXPECT_TRUE(frame->onWheel(nullptr, CPoint(70, 20), 2.0f));
    EXPECT_EQ(right->lastDistance, 2.0f);
    // (110, 80) is outside both children, so nothing handles the wheel.
    EXPECT_FALSE(frame->onWheel(nullptr, CPoint(110, 80), 1.0f)) << "no view there";
}

TEST_F(FrameTest, InvalidateMarksEveryChildTouchingTheRectangle) {
    left->setDirty(false);
    right->setDirty(false);
    // (50, 50) is left's bottom-right corner, and a shared edge counts as overlap. Right starts at
    // x 60.
    frame->invalidate(CRect(50, 50, 55, 55)); // touches the left view's corner only
    EXPECT_TRUE(left->isDirty());
    EXPECT_FALSE(right->isDirty());
    // Invalidating only marks views dirty; the drawing waits for an idle.
    EXPECT_TRUE(left->events.empty()) << "nothing is drawn";
}

TEST_F(FrameTest, ThePointerIsReadInFrameCoordinates) {
    // The screen point (215, 125) minus the parent origin (200, 100) gives (15, 25), which is
    // inside left.
    platform::headless::setPointer(platform::Point{kParentOrigin.x + 15, kParentOrigin.y + 25});
    CPoint where;
    EXPECT_TRUE(frame->getCursorPosition(where));
    EXPECT_EQ(where, CPoint(15, 25));
    EXPECT_EQ(frame->getViewUnderCursor(), left);
}

TEST_F(FrameTest, SuspendedUpdatesDrawNothing) {
    firstPaint();
    // The return value is the previous setting: false here, and true when updates are resumed
    // below.
    EXPECT_FALSE(frame->suspendUpdates(true));
    left->colour = CColor{0, 255, 0, 255};
    left->setDirty(true);
    frame->idle();
    // The idle draws nothing, so the pixel keeps the red of the first paint.
    EXPECT_EQ(windowPixel(30, 30), kRedPixel);
    EXPECT_TRUE(frame->suspendUpdates(false));
    frame->idle();
    // Once updates are resumed, the next idle draws the still-dirty left view in its new colour.
    EXPECT_EQ(windowPixel(30, 30), kGreenPixel);
}

TEST_F(FrameTest, DrawViewDrawsStraightOntoTheWindow) {
    firstPaint();
    auto* stranger = new ProbeView(CRect(0, 0, 10, 10));
    left->colour = CColor{0, 255, 0, 255};
    frame->drawView(left);
    EXPECT_EQ(windowPixel(30, 30), kGreenPixel);
    // The stranger is not a child, so the whole frame is drawn instead. That reaches right even
    // though right was not dirty.
    frame->drawView(stranger); // not a child: the whole frame instead
    EXPECT_TRUE(stranger->events.empty());
    EXPECT_FALSE(right->events.empty());
    stranger->release();
}
