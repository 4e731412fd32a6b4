// Proves how a container draws: background colour or picture, children in order clipped to
// their rectangles, nesting, drawing through its own buffer, transparency, and partial redraws
// that keep partly drawn dirty children dirty.
#include <gtest/gtest.h>

#include "tests/toolkit/probe_view.h"
#include "tests/toolkit/test_pictures.h"
#include "toolkit/graphics/offscreen_context.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// Each colour paired with its canvas pixel, written 0xAARRGGBB.
constexpr CColor kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};
constexpr uint32_t kRedPixel = 0xFFFF0000u, kBluePixel = 0xFF0000FFu, kGreenPixel = 0xFF00FF00u;

// A spill makes the probe paint past its rectangle, so that clipping by the container becomes
// visible.
ProbeView* blueProbe(const CRect& size, int32_t spill = 0) {
    auto* probe = new ProbeView(size);
    probe->colour = kBlue;
    probe->spill = spill;
    return probe;
}

void paintAll(Canvas& canvas, CColor colour, int32_t size) {
    canvas.context().setFillColor(colour);
    // Starting at -1 covers the canvas's first row and column too, which fillRect would otherwise
    // leave untouched.
    canvas.context().fillRect(CRect(-1, -1, size, size));
}

} // namespace

TEST(ContainerDrawing, BackgroundColourThenChildrenClippedToTheirRectangles) {
    Canvas canvas(100, 100);
    auto* container = new CViewContainer(CRect(10, 10, 60, 60));
    container->setBackgroundColor(colorRed);
    // The probe at local (5, 5) lands on canvas (15, 15) to (25, 25). Its spill of 3 reaches
    // outside that.
    container->addView(blueProbe(CRect(5, 5, 15, 15), 3));
    container->draw(&canvas.context());

    // fillRect's rule holds for the background too: its first row and column stay untouched.
    EXPECT_EQ(canvas.pixel(10, 10), kOpaqueBlack);
    EXPECT_EQ(canvas.pixel(11, 11), kRedPixel);
    EXPECT_EQ(canvas.pixel(59, 59), kRedPixel);
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(11, 11, 60, 60));
    EXPECT_TRUE(canvas.filled(CRect(15, 15, 25, 25), kBluePixel));
    // (14, 15) lies in the spill left of the probe, outside its rectangle.
    EXPECT_EQ(canvas.pixel(14, 15), kRedPixel); // the spill is clipped away
    EXPECT_EQ(canvas.pixel(25, 25), kRedPixel);
    // Drawing the children shifts the context offset, and it must be back at zero afterwards.
    EXPECT_EQ(canvas.context().offset, CPoint(0, 0));
    EXPECT_FALSE(container->isDirty());
    container->release();
}

TEST(ContainerDrawing, BackgroundPictureStartsAtTheBackgroundOffset) {
    platform::headless::reset();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            pixels.push_back(uint32_t(4 * x) << 24 | uint32_t(4 * y) << 16 | 0xFF);
    addPngResource(4000, rgbaPng(60, 60, pixels));
    auto* picture = new CBitmap(4000);
    Canvas expected(60, 60), canvas(100, 100);
    // The picture drawn alone with the same source offset is what the container must show, moved
    // by its origin (10, 10).
    picture->draw(&expected.context(), CRect(0, 0, 50, 50), CPoint(5, 7));

    auto* container = new CViewContainer(CRect(10, 10, 60, 60));
    container->setBackground(picture);
    container->setBackgroundOffset(CPoint(5, 7));
    container->draw(&canvas.context());
    for (int32_t y = 0; y < 50; ++y)
        for (int32_t x = 0; x < 50; ++x)
            ASSERT_EQ(canvas.pixel(10 + x, 10 + y), expected.pixel(x, y)) << x << "," << y;
    container->release();
    picture->release();
    platform::headless::reset();
}

TEST(ContainerDrawing, NestedContainersShiftTheirChildren) {
    Canvas canvas(100, 100);
    auto* outer = new CViewContainer(CRect(10, 10, 90, 90));
    auto* inner = new CViewContainer(CRect(20, 20, 60, 60));
    outer->setTransparent(true);
    inner->setTransparent(true);
    outer->addView(inner);
    inner->addView(blueProbe(CRect(5, 5, 10, 10)));
    outer->draw(&canvas.context());
    // Outer origin 10 plus inner 20 plus the probe's 5 gives 35. Both containers are transparent,
    // so only the probe leaves ink.
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(35, 35, 40, 40));
    outer->release();
}

TEST(ContainerDrawing, BufferedContainerLooksLikeADirectOne) {
    Canvas direct(100, 100), buffered(100, 100);
    for (Canvas* canvas : {&direct, &buffered}) {
        auto* container = new CViewContainer(CRect(10, 20, 70, 80));
        container->setBackgroundColor(colorRed);
        container->addView(blueProbe(CRect(5, 5, 25, 25), 2));
        container->setDrawOffscreen(canvas == &buffered);
        container->draw(&canvas->context());
        container->release();
    }
    // Every pixel must be equal, including the background's untouched edge and the clipped spill.
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(direct.pixel(x, y), buffered.pixel(x, y));
}

TEST(ContainerDrawing, TransparentContainerDrawsNothingOfItsOwn) {
    for (bool buffered : {false, true}) {
        Canvas canvas(60, 60);
        paintAll(canvas, kGreen, 60);
        auto* container = new CViewContainer(CRect(10, 10, 50, 50));
        container->setTransparent(true);
        container->setDrawOffscreen(buffered);
        container->addView(blueProbe(CRect(10, 10, 20, 20)));
        container->draw(&canvas.context());
        // Measured against the green paint: only the probe, at 10 + 10 = 20, changes the canvas,
        // with or without the buffer.
        EXPECT_EQ(canvas.inkBounds(kGreenPixel), CRect(20, 20, 30, 30)) << buffered;
        container->release();
    }
}

TEST(ContainerDrawing, PartialRedrawKeepsPartlyDrawnDirtyChildrenDirty) {
    Canvas canvas(100, 100);
    auto* container = new CViewContainer(CRect(0, 0, 100, 100));
    container->setBackgroundColor(colorRed);
    auto* partly = blueProbe(CRect(10, 10, 30, 30));
    auto* wholly = blueProbe(CRect(2, 2, 8, 8));
    auto* besideEdge = blueProbe(CRect(20, 0, 40, 20)); // touches the update area's edge only
    auto* far = blueProbe(CRect(50, 50, 70, 70));
    for (ProbeView* v : {partly, wholly, besideEdge, far})
        container->addView(v);

    // The update area is (0, 0, 20, 20). It covers all of wholly, a corner of partly, and only the
    // left edge of besideEdge.
    container->drawRect(&canvas.context(), CRect(0, 0, 20, 20));
    // partly spans 10 to 30, so it is only partly drawn and must stay dirty.
    EXPECT_TRUE(partly->isDirty());
    EXPECT_FALSE(wholly->isDirty());
    // besideEdge starts at x = 20, where the update area ends, so it gets no event at all.
    EXPECT_TRUE(besideEdge->events.empty());
    EXPECT_TRUE(far->events.empty());
    EXPECT_EQ(partly->lastUpdate, CRect(0, 0, 20, 20)); // the whole update area is passed on
    // The background follows fillRect's rule, so ink starts at (1, 1).
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(1, 1, 20, 20));
    EXPECT_TRUE(canvas.filled(CRect(10, 10, 20, 20), kBluePixel));
    container->release();
}

TEST(ContainerDrawing, BufferedPartialRedrawCopiesOnlyTheUpdateArea) {
    Canvas canvas(100, 100);
    auto* container = new CViewContainer(CRect(10, 10, 90, 90));
    container->setBackgroundColor(colorRed);
    container->setDrawOffscreen(true);
    container->addView(blueProbe(CRect(0, 0, 80, 80)));
    // The probe covers the whole container, yet only the update area, in canvas coordinates, may
    // reach the canvas.
    container->drawRect(&canvas.context(), CRect(30, 30, 40, 50));
    // Unlike a direct fill, the copy from the buffer includes the area's first row and column.
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(30, 30, 40, 50));
    EXPECT_TRUE(canvas.filled(CRect(30, 30, 40, 50), kBluePixel));
    container->release();
}
