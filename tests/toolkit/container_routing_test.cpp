// Proves routing inside a container: presses and the wheel to the topmost mouse-enabled child
// hit (in local coordinates), keys last to first, drags to the child under the point, view
// lookup and focus traversal.
#include <gtest/gtest.h>

#include "tests/support/interface_numbers.h"
#include "tests/toolkit/probe_view.h"
#include "tests/toolkit/test_pictures.h"
#include "toolkit/views/frame.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// A frame holding a container at (100, 50) with two overlapping children.
class RoutingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::headless::reset();
        // below is added before above, so above is the later child and lies on top where they
        // overlap.
        frame->addView(container);
        container->addView(below);
        container->addView(above);
    }
    void TearDown() override {
        delete frame;
        platform::headless::reset();
    }

    // In frame coordinates the container spans (100, 50) to (300, 250). The children, in container
    // coordinates, overlap on (25, 25) to (50, 50).
    CFrame* frame = new CFrame(CRect(0, 0, 400, 300), nullptr, nullptr);
    CViewContainer* container = new CViewContainer(CRect(100, 50, 300, 250));
    ProbeView* below = new ProbeView(CRect(0, 0, 50, 50), "below");
    ProbeView* above = new ProbeView(CRect(25, 25, 75, 75), "above");
    Canvas canvas{400, 300};
};

} // namespace

TEST_F(RoutingTest, PressGoesToTheTopmostEnabledChildInLocalCoordinates) {
    CPoint where(130, 80); // local (30, 30): both children
    container->onMouseDown(&canvas.context(), where, kButtonLeft);
    EXPECT_EQ(above->events, std::vector<std::string>{"mouse"});
    EXPECT_TRUE(below->events.empty());
    // The child gets the point in the container's coordinates, not the frame's.
    EXPECT_EQ(above->lastWhere, CPoint(30, 30));

    above->events.clear();
    // A child that does not take the mouse lets the press fall through to the one below it.
    above->setMouseEnabled(false);
    container->onMouseDown(&canvas.context(), where, kButtonLeft);
    EXPECT_TRUE(above->events.empty());
    EXPECT_EQ(below->events, std::vector<std::string>{"mouse"});
}

TEST_F(RoutingTest, PressOnTheRightAndBottomEdgeHits) {
    CPoint edge(150, 100); // local (50, 50): the corner of `below`
    above->setMouseEnabled(false);
    container->onMouseDown(&canvas.context(), edge, kButtonLeft);
    EXPECT_EQ(below->events.size(), 1u);
    // One pixel past the corner misses, so a hit includes the right and bottom edge and nothing
    // beyond.
    CPoint beyond(151, 100);
    container->onMouseDown(&canvas.context(), beyond, kButtonLeft);
    EXPECT_EQ(below->events.size(), 1u);
}

TEST_F(RoutingTest, UnknownButtonsAreReadFromThePlatform) {
    platform::headless::setInput(platform::InputState{true, false, false, true, false, false});
    CPoint where(110, 60);
    // -1 stands for an unknown button state. With a context the state is read from the platform,
    // here giving left with shift.
    container->onMouseDown(&canvas.context(), where, -1);
    EXPECT_EQ(below->lastButtons, kButtonLeft | kModShift);
    container->onMouseDown(nullptr, where, -1); // without a context the state stays unknown
    EXPECT_EQ(below->lastButtons, -1);
}

TEST_F(RoutingTest, KeysGoLastToFirstUntilOneIsHandled) {
    KeyRecord key{0, wire::vkey::kUp, 0};
    // No child handles the key, so both get it and the answer is -1. above, the last child, is
    // asked first.
    EXPECT_EQ(container->onKeyDown(key), -1);
    EXPECT_EQ(above->events, std::vector<std::string>{"key"});
    EXPECT_EQ(below->events, std::vector<std::string>{"key"});

    above->keyAnswer = 1;
    below->events.clear();
    EXPECT_EQ(container->onKeyDown(key), 1);
    // Once above handles the key, below is never asked.
    EXPECT_TRUE(below->events.empty());
}

TEST_F(RoutingTest, WheelGoesToTheTopmostMouseEnabledViewUnderThePoint) {
    canvas.context().offset = CPoint(3, 4);
    // (160, 110) is local (60, 60), which lies in above only.
    EXPECT_TRUE(container->onWheel(&canvas.context(), CPoint(160, 110), 1.5f));
    EXPECT_EQ(above->events, std::vector<std::string>{"wheel"});
    EXPECT_EQ(above->lastWhere, CPoint(60, 60));
    EXPECT_EQ(above->lastDistance, 1.5f);
    EXPECT_EQ(above->lastOffset, CPoint(103, 54));    // shifted to the container's origin ...
    EXPECT_EQ(canvas.context().offset, CPoint(3, 4)); // ... and back
    // Local (190, 190) lies inside the container but on no child, so the wheel is not taken.
    EXPECT_FALSE(container->onWheel(&canvas.context(), CPoint(290, 240), 1.0f));

    // A passive view laid over another does not swallow the wheel: like a press, it passes to
    // the view below that takes the mouse.
    above->events.clear();
    above->setMouseEnabled(false);
    EXPECT_TRUE(container->onWheel(&canvas.context(), CPoint(130, 80), 1.0f));
    EXPECT_TRUE(above->events.empty());
    EXPECT_EQ(below->events, std::vector<std::string>{"wheel"});
    EXPECT_FALSE(container->onWheel(&canvas.context(), CPoint(160, 110), 1.0f)); // above only
}

TEST_F(RoutingTest, DragsFollowThePointerAndDropEndsWithLeave) {
    CDrawContext* context = &canvas.context();
    // Local (10, 10) lies in below only.
    container->onDragEnter(context, nullptr, CPoint(110, 60)); // below only
    container->onDragMove(context, nullptr, CPoint(111, 61));
    // Moving onto above gives below its leave and above its enter, and above becomes the drag
    // view.
    container->onDragMove(context, nullptr, CPoint(160, 110)); // onto above
    EXPECT_EQ(below->events, (std::vector<std::string>{"enter", "move", "leave"}));
    EXPECT_EQ(above->events, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(container->getDragView(), above);

    // The drop goes to the drag view and is followed by a leave, after which no drag view remains.
    EXPECT_TRUE(container->onDrop(context, nullptr, CPoint(160, 110)));
    EXPECT_EQ(above->events, (std::vector<std::string>{"enter", "drop", "leave"}));
    EXPECT_EQ(above->lastWhere, CPoint(60, 60));
    EXPECT_EQ(container->getDragView(), nullptr);

    above->events.clear();
    container->onDragEnter(context, nullptr, CPoint(160, 110));
    container->onDragLeave(context, nullptr, CPoint(160, 110));
    EXPECT_EQ(above->events, (std::vector<std::string>{"enter", "leave"}));
    // (299, 249) is local (199, 199): inside the container, but on no child.
    EXPECT_FALSE(container->onDrop(context, nullptr, CPoint(299, 249))); // on no child
}

TEST(ContainerRouting, DragsNeedAFrame) {
    auto* loose = new CViewContainer(CRect(0, 0, 100, 100));
    auto* child = new ProbeView(CRect(0, 0, 100, 100));
    loose->addView(child);
    // Without a frame nothing is routed. Even findViewAt finds nothing, though the child covers
    // the point.
    loose->onDragEnter(nullptr, nullptr, CPoint(5, 5));
    EXPECT_FALSE(loose->onDrop(nullptr, nullptr, CPoint(5, 5)));
    EXPECT_TRUE(child->events.empty());
    EXPECT_EQ(loose->findViewAt(CPoint(5, 5)), nullptr);
    loose->release();
}

TEST_F(RoutingTest, FindViewAtDescendsOnlyWhenAsked) {
    auto* nested = new CViewContainer(CRect(100, 100, 200, 200));
    auto* deep = new ProbeView(CRect(10, 10, 20, 20), "deep");
    container->addView(nested);
    nested->addView(deep);
    // nested spans frame (200, 150) to (300, 250). (215, 165) is nested-local (15, 15), inside
    // deep's (10, 10, 20, 20). A shallow search stops at the direct child.
    EXPECT_EQ(frame->findViewAt(CPoint(215, 165), false), container);
    EXPECT_EQ(container->findViewAt(CPoint(215, 165), false), nested);
    EXPECT_EQ(frame->findViewAt(CPoint(215, 165), true), deep);
    // This point is nested-local (5, 5). The deep search yields nothing here, not nested itself.
    EXPECT_EQ(frame->findViewAt(CPoint(205, 155), true), nullptr); // inside nested, no child
    // (130, 80) is container-local (30, 30), under both children, and the topmost one is returned.
    EXPECT_EQ(container->findViewAt(CPoint(130, 80)), above);
}

TEST_F(RoutingTest, ViewUnderCursorUsesThePointerInLocalSpace) {
    platform::headless::setPointer(platform::Point{110, 60}); // no window: screen = frame
    EXPECT_EQ(container->getViewUnderCursor(), below);
    platform::headless::setPointer(platform::Point{130, 80});
    EXPECT_EQ(container->getViewUnderCursor(), above);
    // Local (195, 195) lies over no child.
    platform::headless::setPointer(platform::Point{295, 245});
    EXPECT_EQ(container->getViewUnderCursor(), nullptr);
}

TEST_F(RoutingTest, FocusMovesToTheNextViewThatWantsItThroughNestedContainers) {
    auto* nested = new CViewContainer(CRect(100, 100, 200, 200));
    auto* deep = new ProbeView(CRect(0, 0, 5, 5), "deep");
    auto* last = new ProbeView(CRect(0, 0, 5, 5), "last");
    below->setWantsFocus(true);
    deep->setWantsFocus(true);
    last->setWantsFocus(true);
    container->addView(nested);
    nested->addView(deep);
    container->addView(last);
    // Children: below (wants), above (does not), nested { deep (wants) }, last (wants).

    EXPECT_TRUE(container->moveFocus(nullptr, false));
    EXPECT_EQ(frame->getFocusView(), below);
    EXPECT_TRUE(container->moveFocus(below, false));
    EXPECT_EQ(frame->getFocusView(), deep);
    // Moving on from nested passes deep, which lies inside it, and reaches last.
    EXPECT_TRUE(container->moveFocus(nested, false));
    EXPECT_EQ(frame->getFocusView(), last);
    // Past the last view the move fails, with no wrap to the start.
    EXPECT_FALSE(container->moveFocus(last, false));

    // Moving backwards walks the same order in reverse, again entering nested to reach deep.
    EXPECT_TRUE(container->moveFocus(last, true));
    EXPECT_EQ(frame->getFocusView(), deep);
    EXPECT_TRUE(container->moveFocus(nested, true));
    EXPECT_EQ(frame->getFocusView(), below);
    EXPECT_FALSE(container->moveFocus(below, true));
}

TEST_F(RoutingTest, FocusChangesReachBothViews) {
    below->setWantsFocus(true);
    above->setWantsFocus(true);
    // Each child that wants focus receives its own loseFocus.
    container->loseFocus(nullptr);
    EXPECT_EQ(below->events, std::vector<std::string>{"loseFocus"});
    EXPECT_EQ(above->events, std::vector<std::string>{"loseFocus"});
}
