// Proves the base view: hit and overlap rules, the dirty/update/repaint chain climbing to the
// frame, background reference counting, type tests and messages, pointer location and
// coordinate conversion through nested containers.
#include <gtest/gtest.h>

#include "tests/toolkit/recording_frame.h"
#include "tests/toolkit/test_pictures.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// Counts its destruction into an optional counter and records the last wheel distance, returning
// true to show the wheel was handled.
class CountedView : public CView {
  public:
    CountedView(const CRect& size, int* destroyed = nullptr) : CView(size), destroyed(destroyed) {}
    ~CountedView() override {
        if (destroyed) ++*destroyed;
    }
    using CView::onWheel;
    bool onWheel(CDrawContext*, const CPoint&, float distance) override {
        lastWheel = distance;
        return true;
    }
    float lastWheel = 0;

  private:
    int* destroyed;
};

// Resets the headless platform before and after each test; views added to the frame are destroyed
// when TearDown deletes it.
class ViewTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override {
        delete frame;
        platform::headless::reset();
    }
    RecordingFrame* frame = new RecordingFrame(CRect(0, 0, 300, 200), nullptr, nullptr);
    FrameLog& frameLog() { return frame->log; }
};

} // namespace

TEST_F(ViewTest, MouseAreaCountsItsRightAndBottomEdgesAndStaysOnResize) {
    CView* view = new CView(CRect(10, 10, 20, 20));
    // For the view 10 to 20, the mouse area includes its right and bottom edge at 20 but not 21,
    // and a rectangle that meets it at one corner counts as overlapping.
    EXPECT_TRUE(view->hitTest(CPoint(20, 20), kButtonLeft));
    EXPECT_FALSE(view->hitTest(CPoint(21, 20), kButtonLeft));
    EXPECT_TRUE(view->overlapsRect(CRect(20, 0, 30, 10))); // touching corner

    CRect moved(100, 100, 110, 110);
    view->setDirty(false);
    // Resizing marks the view dirty but keeps the old mouse area, so the old spot still hits and
    // the new one does not.
    view->setViewSize(moved);
    EXPECT_TRUE(view->isDirty());
    EXPECT_TRUE(view->hitTest(CPoint(15, 15), 0)); // still the old mouse area
    EXPECT_FALSE(view->hitTest(CPoint(105, 105), 0));
    view->release();
}

TEST_F(ViewTest, ReleaseOfAFreshViewDestroysIt) {
    int destroyed = 0;
    (new CountedView(CRect(), &destroyed))->release();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ViewTest, UpdateWithoutContextOrFrameOnlyClearsTheFlag) {
    CView* view = new CView(CRect(0, 0, 5, 5));
    view->setDirty(true);
    // With no context and no frame, update only clears the flag and the frame draws nothing.
    view->update(nullptr);
    EXPECT_FALSE(view->isDirty());
    EXPECT_TRUE(frameLog().drawnRects.empty());
    EXPECT_TRUE(frameLog().drawnViews.empty());
    view->release();
}

TEST_F(ViewTest, UpdateClimbsToTheFrame) {
    CView* view = new CView(CRect(10, 20, 30, 40));
    frame->addView(view); // the frame owns it from here on

    view->update(nullptr); // dirty after adding; no context: the frame draws the view at once
    ASSERT_EQ(frameLog().drawnViews.size(), 1u);
    EXPECT_EQ(frameLog().drawnViews[0], view);
    EXPECT_FALSE(view->isDirty());

    Canvas canvas(300, 200);
    view->update(&canvas.context()); // clean: nothing
    EXPECT_TRUE(frameLog().drawnRects.empty());
    view->setDirty(true);
    // With a context, a dirty view asks the frame to redraw its rectangle, here its own size,
    // since its parent is the frame.
    view->update(&canvas.context());
    ASSERT_EQ(frameLog().drawnRects.size(), 1u);
    EXPECT_EQ(frameLog().drawnRects[0], CRect(10, 20, 30, 40));
}

TEST_F(ViewTest, RepaintFromANestedViewReachesTheFrameInFrameCoordinates) {
    auto* outer = new CViewContainer(CRect(10, 20, 110, 120));
    auto* inner = new CViewContainer(CRect(5, 5, 55, 55));
    CView* view = new CView(CRect(1, 2, 3, 4));
    // Both containers are transparent, so the repaint is passed up to the frame rather than
    // redrawn by a container.
    outer->setTransparent(true);
    inner->setTransparent(true);
    frame->addView(outer);
    outer->addView(inner);
    inner->addView(view);
    view->repaintRect(nullptr, CRect(1, 2, 3, 4));
    ASSERT_EQ(frameLog().drawnRects.size(), 1u);
    // The rectangle moves by the inner offset 5,5 and the outer offset 10,20: 1,2,3,4 becomes
    // 16,27,18,29.
    EXPECT_EQ(frameLog().drawnRects[0], CRect(16, 27, 18, 29));
}

TEST_F(ViewTest, SettingTheSameBackgroundKeepsItAliveAndMarksDirty) {
    platform::headless::addResource("PNG", 3000, rgbaPng(1, 1, {0xFFFFFFFF}));
    auto* bitmap = new CBitmap(3000);
    CView* view = new CView(CRect(0, 0, 1, 1));
    view->setBackground(bitmap);
    // setBackground takes a reference; setting the same bitmap again leaves the count at two but
    // still marks the view dirty.
    EXPECT_EQ(bitmap->getNbReference(), 2);
    view->setDirty(false);
    view->setBackground(bitmap);
    EXPECT_EQ(bitmap->getNbReference(), 2);
    EXPECT_TRUE(view->isDirty());
    // Null gives the reference back, and so does releasing the view.
    view->setBackground(nullptr);
    EXPECT_EQ(bitmap->getNbReference(), 1);
    view->setBackground(bitmap);
    view->release(); // gives the bitmap back
    EXPECT_EQ(bitmap->getNbReference(), 1);
    bitmap->release();
}

TEST_F(ViewTest, DrawPaintsTheBackgroundIntoItsSizeAndClearsDirty) {
    platform::headless::addResource("PNG", 3001,
                                    rgbaPng(2, 2, std::vector<uint32_t>(4, 0xFF0000FF)));
    auto* bitmap = new CBitmap(3001);
    for (bool transparent : {false, true}) {
        Canvas canvas(10, 10);
        CView* view = new CView(CRect(3, 4, 5, 6));
        view->setBackground(bitmap);
        view->setTransparent(transparent);
        // Transparent or not, the background is painted into exactly the view's rectangle and the
        // dirty flag is cleared.
        view->draw(&canvas.context());
        EXPECT_FALSE(view->isDirty());
        EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(3, 4, 5, 6));
        EXPECT_EQ(canvas.pixel(3, 4), 0xFFFE0000u);
        view->release();
    }
    bitmap->release();
}

TEST_F(ViewTest, TypeTestsAreExactAndCaseSensitive) {
    CView* view = new CView(CRect());
    auto* container = new CViewContainer(CRect());
    struct Case {
        CView* view;
        const char* name;
        bool answer;
    } cases[] = {
        {view, "CView", true},
        {view, "cview", false},
        {view, "CViewContainer", false},
        {container, "CView", true},
        {container, "CViewContainer", true},
        {container, "CFrame", false},
        {frame, "CFrame", true},
        {frame, "CViewContainer", true},
        {view, nullptr, false},
    };
    // isOfType matches exact, case-sensitive names, accepts the names of base classes and answers
    // false for null.
    for (const Case& c : cases)
        EXPECT_EQ(c.view->isOfType(c.name), c.answer) << (c.name ? c.name : "null");
    view->release();
    container->release();
}

TEST_F(ViewTest, MessagesAreIdentifiedByTheConstantNotItsText) {
    auto* container = new CViewContainer(CRect());
    CView* view = new CView(CRect());
    const std::string copy = kMsgCheckIfViewContainer;
    // The message is matched by pointer, so a copy with the same text gets 0, and a plain view
    // answers 0 to it.
    EXPECT_EQ(container->notify(view, kMsgCheckIfViewContainer), 1);
    EXPECT_EQ(container->notify(view, copy.c_str()), 0);
    EXPECT_EQ(view->notify(container, kMsgCheckIfViewContainer), 0);
    view->release();
    container->release();
}

TEST_F(ViewTest, WheelWithAxisOnAPlainViewForwardsToTheAxislessOne) {
    CView* plain = new CView(CRect());
    // A plain view's axis overload passes to the one without axis, which answers false;
    // CountedView's override receives 2.5 through the same call.
    EXPECT_FALSE(plain->onWheel(nullptr, CPoint(), kMouseWheelAxisX, 1.0f));
    auto* counted = new CountedView(CRect());
    EXPECT_TRUE(counted->onWheel(nullptr, CPoint(), kMouseWheelAxisX, 2.5f));
    EXPECT_EQ(counted->lastWheel, 2.5f);
    plain->release();
    counted->release();
}

TEST_F(ViewTest, PointerLocationIsInTheSpaceOfTheViewsSize) {
    auto* outer = new CViewContainer(CRect(10, 20, 110, 120));
    CView* direct = new CView(CRect(0, 0, 5, 5));
    CView* nested = new CView(CRect(0, 0, 5, 5));
    frame->addView(direct);
    frame->addView(outer);
    outer->addView(nested);

    Canvas canvas(1, 1);
    CDrawContext& context = canvas.context();
    // Pointer 150,80 minus the window offset 100,50 gives 50,30 in the frame; a direct child sees
    // the same point, while the view nested in the container at 10,20 sees 40,10.
    context.screenOffset = CPoint(100, 50); // where the frame's window lies on the screen
    platform::headless::setPointer(platform::Point{150, 80});

    CPoint inFrame, inDirect, inNested, untouched(7, 7);
    frame->getPointerLocation(&context, inFrame);
    direct->getPointerLocation(&context, inDirect);
    nested->getPointerLocation(&context, inNested);
    // Without a context the point is left at its old value.
    direct->getPointerLocation(nullptr, untouched);
    EXPECT_EQ(inFrame, CPoint(50, 30));
    EXPECT_EQ(inDirect, inFrame);
    EXPECT_EQ(inNested, CPoint(40, 10));
    EXPECT_EQ(untouched, CPoint(7, 7));
    // Both offsets of the context are as before the calls.
    EXPECT_EQ(context.screenOffset, CPoint(100, 50));
    EXPECT_EQ(context.offset, CPoint(0, 0));
}

TEST_F(ViewTest, CoordinatesConvertThroughNestedContainers) {
    auto* outer = new CViewContainer(CRect(10, 20, 110, 120));
    auto* inner = new CViewContainer(CRect(5, 5, 55, 55));
    CView* view = new CView(CRect(1, 1, 2, 2));
    frame->addView(outer);
    outer->addView(inner);
    inner->addView(view);

    CPoint p(100, 100);
    // convertFromFrame changes p in place, 100 minus 10 and 5 gives 85, 100 minus 20 and 5 gives
    // 75, so convertToFrame on the same point brings it back to 100,100.
    EXPECT_EQ(view->convertFromFrame(p), CPoint(85, 75)); // into the inner container's space
    EXPECT_EQ(view->convertToFrame(p), CPoint(100, 100));
    CView* loose = new CView(CRect());
    CPoint q(3, 4);
    // A view outside any frame leaves the point unchanged.
    EXPECT_EQ(loose->convertFromFrame(q), CPoint(3, 4));
    loose->release();
}

TEST_F(ViewTest, EditorComesFromTheFrame) {
    CView* view = new CView(CRect());
    // Without a frame there is no editor; once added, the view returns its frame's editor pointer,
    // which is only compared here.
    EXPECT_EQ(view->getEditor(), nullptr);
    auto* editor = reinterpret_cast<EditorConnection*>(0x1234);
    auto* owned = new CFrame(CRect(0, 0, 10, 10), nullptr, editor);
    owned->addView(view);
    EXPECT_EQ(view->getEditor(), editor);
    delete owned;
}
