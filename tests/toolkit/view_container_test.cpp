// Proves the container's child list and ownership (it takes over the creator's reference and
// releases every child twice), focus clearing on removal, dirty aggregation and update modes.
#include <gtest/gtest.h>

#include "tests/toolkit/probe_view.h"
#include "tests/toolkit/recording_frame.h"
#include "tests/toolkit/test_pictures.h"
#include "toolkit/graphics/offscreen_context.h"

using namespace toolkit;
using namespace toolkit_tests;

// Each child starts with the creator's single reference; releasing the container destroys it and
// both children, as the counter reaching 2 shows.
TEST(ViewContainer, DestructionDestroysChildrenItWasGiven) {
    int destroyed = 0;
    auto* container = new CViewContainer(CRect(0, 0, 100, 100));
    container->addView(new ProbeView(CRect(0, 0, 10, 10), "a", &destroyed));
    container->addView(new ProbeView(CRect(0, 0, 10, 10), "b", &destroyed));
    EXPECT_EQ(container->countViews(), 2);
    container->release();
    EXPECT_EQ(destroyed, 2);
}

TEST(ViewContainer, AddingTakesAReferenceAndLinksTheView) {
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    auto* container = new CViewContainer(CRect(0, 0, 50, 50));
    frame->addView(container);
    auto* view = new ProbeView(CRect(0, 0, 10, 10));
    view->setDirty(false);
    container->addView(view);
    // Two references: the creator's and the one addView takes; the parent link and the frame,
    // reached through the container, are set too.
    EXPECT_EQ(view->getNbReference(), 2);
    EXPECT_EQ(view->getParentView(), container);
    EXPECT_EQ(view->getFrame(), frame);
    // addView marks the view dirty even though it was cleared just before.
    EXPECT_TRUE(view->isDirty());

    // A null view is ignored, so the count stays at 1.
    container->addView(nullptr);
    EXPECT_EQ(container->countViews(), 1);
    container->addView(view); // twice: two entries, two references more
    EXPECT_EQ(container->countViews(), 2);
    EXPECT_EQ(view->getNbReference(), 3);
    // This brings the count to four, two for each of the two entries, which is what the frame's
    // deletion gives back.
    view->retain(); // both entries take over a creator's reference when released
    // Deleting the frame destroys the container, which releases its children.
    delete frame;
}

TEST(ViewContainer, AddViewWithMouseAreaSetsAreaAndEnabledFlag) {
    auto* container = new CViewContainer(CRect(0, 0, 50, 50));
    auto* view = new ProbeView(CRect(0, 0, 10, 10));
    CRect area(5, 5, 8, 8);
    // The false argument leaves the view unable to take mouse input.
    container->addView(view, area, false);
    CRect stored;
    // getMouseArea fills the given rectangle and returns it, so the stored area is compared
    // straight.
    EXPECT_EQ(view->getMouseArea(stored), area);
    EXPECT_FALSE(view->isMouseEnabled());
    container->release();
}

TEST(ViewContainer, RemovingWithAndWithoutRelease) {
    int destroyed = 0;
    auto* container = new CViewContainer(CRect(0, 0, 50, 50));
    auto* kept = new ProbeView(CRect(), "kept", &destroyed);
    auto* dropped = new ProbeView(CRect(), "dropped", &destroyed);
    auto* stranger = new ProbeView(CRect(), "stranger", &destroyed);
    container->addView(kept);
    container->addView(dropped);

    // Removing without release drops only the container's reference, leaving the creator's one.
    container->removeView(kept, false);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(kept->getNbReference(), 1);
    EXPECT_FALSE(container->isChild(kept));
    // Removing with release also gives back the creator's reference, so the view is destroyed.
    container->removeView(dropped, true);
    EXPECT_EQ(destroyed, 1);
    container->removeView(stranger, true); // not a child: left alone
    EXPECT_EQ(stranger->getNbReference(), 1);
    EXPECT_EQ(container->countViews(), 0);

    // The container holds no children now, so kept and stranger are released by hand and all three
    // counted views end destroyed.
    kept->release();
    stranger->release();
    container->release();
    EXPECT_EQ(destroyed, 3);
}

TEST(ViewContainer, RemoveAllWithoutReleaseLeavesCreatorsReferences) {
    auto* container = new CViewContainer(CRect(0, 0, 50, 50));
    auto* a = new ProbeView(CRect());
    auto* b = new ProbeView(CRect());
    container->addView(a);
    container->addView(b);
    // Every child drops back to the creator's single reference, as with removeView without
    // release.
    container->removeAll(false);
    EXPECT_EQ(container->countViews(), 0);
    EXPECT_EQ(a->getNbReference(), 1);
    EXPECT_EQ(b->getNbReference(), 1);
    a->release();
    b->release();
    container->release();
}

TEST(ViewContainer, GetViewByPosition) {
    auto* container = new CViewContainer(CRect(0, 0, 50, 50));
    auto* a = new ProbeView(CRect());
    auto* b = new ProbeView(CRect());
    container->addView(a);
    container->addView(b);
    // Indices follow insertion order; any index out of range, above or below, gives null, and
    // removing a view moves the next one down.
    EXPECT_EQ(container->getView(0), a);
    EXPECT_EQ(container->getView(1), b);
    EXPECT_EQ(container->getView(2), nullptr);
    EXPECT_EQ(container->getView(-1), nullptr);
    container->removeView(a);
    EXPECT_EQ(container->getView(0), b);
    container->release();
}

TEST(ViewContainer, RemovingTheFocusViewClearsFocusEvenFromAnotherContainer) {
    auto* frame = new CFrame(CRect(0, 0, 100, 100), nullptr, nullptr);
    auto* container = new CViewContainer(CRect(0, 0, 50, 50));
    auto* focused = new ProbeView(CRect());
    frame->addView(container);
    frame->addView(focused);
    frame->setFocusView(focused);
    // The container does not hold the view, yet the frame's focus is still cleared, while the view
    // stays the frame's child.
    container->removeView(focused); // not its child
    EXPECT_EQ(frame->getFocusView(), nullptr);
    EXPECT_TRUE(frame->isChild(focused));
    delete frame;
}

TEST(ViewContainer, DirtyOnlyThroughChildrenInsideItsArea) {
    // Children are placed in the container's local space, 0 to 50 on each axis: outside starts at
    // x 60, touching shares only the edge x 50, inside overlaps the corner.
    auto* container = new CViewContainer(CRect(100, 100, 150, 150)); // local area 0..50
    auto* outside = new ProbeView(CRect(60, 0, 70, 10));
    auto* touching = new ProbeView(CRect(50, 0, 60, 10));
    auto* inside = new ProbeView(CRect(40, 40, 60, 60));
    for (ProbeView* v : {outside, touching, inside})
        container->addView(v);
    // New children are dirty after addView, so outside and touching remain dirty; only the
    // container's own flag and inside are cleared.
    container->setDirty(false);
    inside->setDirty(false);
    EXPECT_FALSE(container->isDirty()); // dirty children outside or on the border only
    inside->setDirty(true);
    EXPECT_TRUE(container->isDirty());
    container->release();
}

TEST(ViewContainer, UpdateModesDecideWhatIsRepainted) {
    auto* frame = new RecordingFrame(CRect(0, 0, 200, 200), nullptr, nullptr);
    auto* container = new CViewContainer(CRect(10, 10, 110, 110));
    auto* child = new ProbeView(CRect(5, 5, 15, 15));
    auto* clean = new ProbeView(CRect(20, 20, 30, 30));
    frame->addView(container);
    container->addView(child);
    container->addView(clean);
    Canvas canvas(200, 200);

    struct Case {
        int32_t mode;
        bool containerDirty;
    } cases[] = {
        {0, false}, // a dirty child makes the container dirty: all of it is redrawn
        {1, false}, // only the dirty child's rectangle
        {1, true},  // the container's own flag: all of it
        {2, true},  // any other mode does nothing
    };
    for (const Case& c : cases) {
        // Each case resets both children, the container flag, the child's events and the frame
        // log, so nothing carries over from the case before.
        clean->setDirty(false);
        child->setDirty(true);
        container->setDirty(c.containerDirty);
        child->events.clear();
        frame->log = FrameLog{};
        container->setUpdateMode(c.mode);
        container->update(&canvas.context());
        if (c.mode == 2) {
            EXPECT_TRUE(child->events.empty());
            // Mode 2 leaves the child dirty and untouched.
            EXPECT_TRUE(child->isDirty());
            continue;
        }
        // The container is not transparent: it redraws the area itself, not through the frame.
        EXPECT_TRUE(frame->log.drawnRects.empty()) << "mode " << c.mode;
        EXPECT_FALSE(child->isDirty()) << "mode " << c.mode;
        EXPECT_EQ(child->events.size(), 2u) << "mode " << c.mode; // drawRect, then draw
        // The clean child is drawn only when the whole container is redrawn: in mode 0, or in mode
        // 1 when the container itself is dirty.
        const bool wholeContainer = c.mode == 0 || c.containerDirty;
        EXPECT_EQ(clean->events.empty(), !wholeContainer) << "mode " << c.mode;
        clean->events.clear();
        // update leaves the context offset as it found it.
        EXPECT_EQ(canvas.context().offset, CPoint(0, 0));
    }
    delete frame;
}

namespace {

// Shows whether the container holds its own buffer right now, and at which size.
class BufferedContainer : public CViewContainer {
  public:
    using CViewContainer::CViewContainer;
    // The buffer's width and height, or an empty rectangle while the container holds none.
    CRect bufferSize() const {
        return offscreen ? CRect(0, 0, offscreen->getWidth(), offscreen->getHeight()) : CRect();
    }
};

} // namespace

TEST(ViewContainer, OwnBufferLivesWhileAttachedAndFollowsTheSize) {
    auto* parent = new CViewContainer(CRect(0, 0, 200, 200));
    auto* buffered = new BufferedContainer(CRect(0, 0, 40, 30));
    buffered->setDrawOffscreen(true);
    EXPECT_EQ(buffered->bufferSize(), CRect()); // made on demand
    parent->addView(buffered);
    // Adding the container to a parent creates the buffer at the view size, 40 by 30.
    EXPECT_EQ(buffered->bufferSize(), CRect(0, 0, 40, 30));

    CRect larger(0, 0, 60, 50);
    // A resize while attached replaces the buffer at the new size, 60 by 50.
    buffered->setViewSize(larger);
    EXPECT_EQ(buffered->bufferSize(), CRect(0, 0, 60, 50));
    // Turning offscreen drawing off drops the buffer at once.
    buffered->setDrawOffscreen(false);
    EXPECT_EQ(buffered->bufferSize(), CRect());

    buffered->setDrawOffscreen(true);
    Canvas canvas(100, 100);
    buffered->draw(&canvas.context());
    // After drawing, the buffer is present again at the current size.
    EXPECT_EQ(buffered->bufferSize(), CRect(0, 0, 60, 50));
    // The retain takes the count to three, removal drops the parent's to two, and the two releases
    // end it.
    buffered->retain();
    parent->removeView(buffered, false);
    EXPECT_EQ(buffered->bufferSize(), CRect()); // dropped on removal
    buffered->release();
    buffered->release();
    parent->release();
}
