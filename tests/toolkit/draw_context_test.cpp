// Proves the draw context's pixel rules (fills, outlines, lines, clipping, offset), its state
// rules (which setters rebuild pens, brushes and fonts), construction and destruction, and the
// mouse-button reading with swapped buttons.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "tests/toolkit/test_pictures.h"
#include "toolkit/process_state.h"
#include "toolkit/views/frame.h"

using namespace toolkit;
using namespace toolkit_tests;
namespace inspect = platform::inspect;

namespace {

// Canvas pixels as 0xAARRGGBB; an untouched pixel reads kOpaqueBlack.
constexpr uint32_t kRed = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;

// Each test draws through a fresh 20 by 20 canvas and the context bound to it.
class DrawContextTest : public ::testing::Test {
  protected:
    Canvas canvas{20, 20};
    CDrawContext& context = canvas.context();
};

} // namespace

// A fill of (0, 0, 10, 10) paints pixels 1 to 9 in each direction, leaving out row 0 and column 0
// and ending before the right and bottom edges.
TEST_F(DrawContextTest, FillRectLeavesOutFirstRowAndColumn) {
    context.setFillColor(colorRed);
    context.fillRect(CRect(0, 0, 10, 10));
    EXPECT_TRUE(canvas.filled(CRect(1, 1, 10, 10), kRed));
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(1, 1, 10, 10));
}

// The outline covers pixels 0 to 9 on each side, one less than right and bottom, and leaves the
// inside untouched.
TEST_F(DrawContextTest, DrawRectCoversLeftToRightMinusOne) {
    context.setFrameColor(colorRed);
    context.drawRect(CRect(0, 0, 10, 10));
    EXPECT_TRUE(canvas.filled(CRect(0, 0, 10, 1), kRed));
    EXPECT_TRUE(canvas.filled(CRect(0, 9, 10, 10), kRed));
    EXPECT_TRUE(canvas.filled(CRect(0, 0, 1, 10), kRed));
    EXPECT_TRUE(canvas.filled(CRect(9, 0, 10, 10), kRed));
    EXPECT_TRUE(canvas.filled(CRect(1, 1, 9, 9), kOpaqueBlack));
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(0, 0, 10, 10));
}

// The outline covers 2 to 7 and the fill 3 to 7, so the fill overwrites the outline's right and
// bottom pixels only; (7, 2) lies on the top row the fill never reaches.
TEST_F(DrawContextTest, OutlineAndFillOfOneRectangleCoverItExactlyOnce) {
    context.setFrameColor(colorWhite);
    context.setFillColor(colorRed);
    context.drawRect(CRect(2, 2, 8, 8));
    context.fillRect(CRect(2, 2, 8, 8));
    // The fill reaches the outline's right and bottom pixels but not its left and top ones.
    EXPECT_EQ(canvas.pixel(2, 2), kWhite);
    EXPECT_EQ(canvas.pixel(7, 7), kRed);
    EXPECT_EQ(canvas.pixel(7, 2), kWhite);
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(2, 2, 8, 8));
}

// Each line includes its start pixel and stops one pixel short of its end, in any direction,
// diagonals included.
TEST_F(DrawContextTest, LinesLeaveOutTheirEndPixel) {
    context.setFrameColor(colorWhite);
    struct Case {
        CPoint from, to, lastDrawn;
    } cases[] = {
        {{2, 3}, {7, 3}, {6, 3}},   // right
        {{7, 5}, {2, 5}, {3, 5}},   // left
        {{4, 8}, {4, 12}, {4, 11}}, // down
        {{0, 0}, {4, 4}, {3, 3}},   // diagonal
    };
    for (const Case& c : cases) {
        Canvas fresh(20, 20);
        fresh.context().setFrameColor(colorWhite);
        fresh.context().moveTo(c.from);
        fresh.context().lineTo(c.to);
        EXPECT_EQ(fresh.pixel(c.from.h, c.from.v), kWhite);
        EXPECT_EQ(fresh.pixel(c.lastDrawn.h, c.lastDrawn.v), kWhite);
        EXPECT_EQ(fresh.pixel(c.to.h, c.to.v), kOpaqueBlack) << c.to.h << "," << c.to.v;
    }
}

// The count is the number of point pairs: 0 draws nothing, and 2 draws two separate segments, from
// (0, 1) to (5, 1) and from (0, 3) to (5, 3).
TEST_F(DrawContextTest, DrawLinesTakesPointsInPairs) {
    context.setFrameColor(colorWhite);
    const CPoint points[] = {{0, 1}, {5, 1}, {0, 3}, {5, 3}};
    context.drawLines(points, 0);
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect());
    context.drawLines(points, 2);
    EXPECT_TRUE(canvas.filled(CRect(0, 1, 5, 2), kWhite));
    EXPECT_TRUE(canvas.filled(CRect(0, 3, 5, 4), kWhite));
    EXPECT_EQ(canvas.pixel(0, 2), kOpaqueBlack); // no segment joins the pairs
}

// The offset (5, 6) moves the fill's pixels 1 to 3 to 6 to 8 across and 7 to 9 down, giving ink
// bounds (6, 7, 9, 10).
TEST_F(DrawContextTest, OffsetMovesEveryDrawing) {
    context.offset = CPoint(5, 6);
    context.setFillColor(colorRed);
    context.fillRect(CRect(0, 0, 4, 4));
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(6, 7, 9, 10));
}

// The clip is kept in context coordinates and reaches the device shifted by the offset: (0, 0, 5,
// 5) plus (2, 2) is (2, 2, 7, 7).
TEST_F(DrawContextTest, ClipRectTakesTheOffsetAndLimitsDrawing) {
    context.offset = CPoint(2, 2);
    context.setClipRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(context.getClipRect(), CRect(0, 0, 5, 5));
    platform::Rect clip{};
    ASSERT_TRUE(inspect::clipped(canvas.device(), &clip));
    EXPECT_EQ(CRect(clip.left, clip.top, clip.right, clip.bottom), CRect(2, 2, 7, 7));

    context.setFillColor(colorRed);
    context.fillRect(CRect(-10, -10, 20, 20));
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(2, 2, 7, 7));
}

// clipChanges counts device clip updates, so an unchanged count shows the repeated call was
// skipped.
TEST_F(DrawContextTest, SameClipRectLeavesThePlatformClipAlone) {
    context.setClipRect(CRect(1, 1, 9, 9));
    const uint32_t changes = inspect::clipChanges(canvas.device());
    context.setClipRect(CRect(1, 1, 9, 9));
    EXPECT_EQ(inspect::clipChanges(canvas.device()), changes);
    // The same rectangle under another offset is another device clip.
    context.offset = CPoint(1, 0);
    context.setClipRect(CRect(1, 1, 9, 9));
    EXPECT_EQ(inspect::clipChanges(canvas.device()), changes + 1);
}

// The new pen colour differs only in alpha and still rebuilds the pen, yet the device pen stores
// just the 0xFFFFFF colour bits.
TEST_F(DrawContextTest, PenIsRebuiltOnlyWhenColourOrWidthReallyChange) {
    platform::Pen* pen = platform::selectedPen(canvas.device());
    context.setFrameColor(colorWhite); // the colour it already has
    context.setLineWidth(1);
    EXPECT_EQ(platform::selectedPen(canvas.device()), pen);

    context.setFrameColor(CColor{255, 255, 255, 254}); // differs only in alpha
    EXPECT_NE(platform::selectedPen(canvas.device()), pen);
    EXPECT_EQ(inspect::penColour(platform::selectedPen(canvas.device())), 0xFFFFFFu);

    pen = platform::selectedPen(canvas.device());
    context.setLineWidth(2);
    EXPECT_NE(platform::selectedPen(canvas.device()), pen);
    EXPECT_EQ(inspect::penWidth(platform::selectedPen(canvas.device())), 2);
}

// The device colour puts red in the low byte: {1, 2, 3} becomes 0x030201, for the brush and the
// background alike.
TEST_F(DrawContextTest, FillColourRebuildsTheBrushAndSetsTheBackgroundColour) {
    platform::Brush* brush = platform::selectedBrush(canvas.device());
    context.setFillColor(colorBlack);
    EXPECT_EQ(platform::selectedBrush(canvas.device()), brush);
    context.setFillColor(CColor{1, 2, 3, 255});
    EXPECT_NE(platform::selectedBrush(canvas.device()), brush);
    EXPECT_EQ(inspect::brushColour(platform::selectedBrush(canvas.device())), 0x030201u);
    EXPECT_EQ(inspect::backgroundColour(canvas.device()), 0x030201u);
}

// The device's text colour is changed behind the context's back, and setting the same stored
// colour still reapplies it.
TEST_F(DrawContextTest, FontColourIsSetEveryTime) {
    platform::setTextColour(canvas.device(), 0x123456);
    context.setFontColor(colorWhite); // stored colour already, still applied
    EXPECT_EQ(inspect::textColour(canvas.device()), 0xFFFFFFu);
}

// Each id maps to a face and a pixel height; ids outside the table, 9 and -1, fall back to Arial
// 12 with stored id 0. Selecting kFontSmall first keeps the request from matching the current
// font.
TEST_F(DrawContextTest, FontTableAndRepeatedRequests) {
    struct Case {
        int32_t id, face;
        const char* name;
        int32_t size, storedId;
    } cases[] = {
        {kFontNormal, 0, "Arial", 12, 3}, {kFontHuge, 0, "Arial", 18, 1},
        {kFontTiny, 0, "Arial", 9, 6},    {kFontSymbol, 0, "Symbol", 13, 7},
        {9, 0, "Arial", 12, 0},           {-1, 0, "Arial", 12, 0},
    };
    for (const Case& c : cases) {
        Canvas fresh(4, 4);
        fresh.context().setFont(kFontSmall, 0); // away from the initial font
        fresh.context().setFont(c.id, c.face);
        platform::Font* font = platform::selectedFont(fresh.device());
        EXPECT_EQ(inspect::fontFace(font), c.name) << c.id;
        EXPECT_EQ(inspect::fontPixelHeight(font), c.size) << c.id;
        EXPECT_EQ(fresh.context().getFont(), c.storedId);
    }

    context.setFont(kFontNormal, 0);
    platform::Font* normal = platform::selectedFont(canvas.device());
    // Repeating the same id and face keeps the selected font, while changing the face to bold
    // replaces it.
    context.setFont(kFontNormal, 0);
    EXPECT_EQ(platform::selectedFont(canvas.device()), normal);
    context.setFont(kFontNormal, kFaceBold);
    EXPECT_NE(platform::selectedFont(canvas.device()), normal);
}

TEST_F(DrawContextTest, ArialResolvesToItsMetricCompatibleFace) {
    context.setFont(kFontNormal, 0);
    EXPECT_EQ(inspect::fontFamily(platform::selectedFont(canvas.device())), "Liberation Sans");
}

// Without a frame or window the clip defaults to (0, 0, 1000, 1000). The device gets a transparent
// background, copy pen mode, a white pen, a black brush, white text and Arial.
TEST(DrawContextLife, ConstructionStateWithoutWindowOrFrame) {
    platform::Device* device = platform::createMemoryDevice(8, 8);
    platform::Pen* devicePen = platform::selectedPen(device);
    platform::Brush* deviceBrush = platform::selectedBrush(device);
    platform::Font* deviceFont = platform::selectedFont(device);

    auto* context = new CDrawContext(nullptr, device, nullptr);
    EXPECT_EQ(context->screenOffset, CPoint(0, 0));
    EXPECT_EQ(context->getClipRect(), CRect(0, 0, 1000, 1000));
    EXPECT_EQ(context->getFont(), kFontSystem);
    EXPECT_EQ(context->getFontSize(), 12);
    EXPECT_FALSE(inspect::opaqueBackground(device));
    EXPECT_TRUE(inspect::copyPenMode(device));
    EXPECT_EQ(inspect::penColour(platform::selectedPen(device)), 0xFFFFFFu);
    EXPECT_EQ(inspect::brushColour(platform::selectedBrush(device)), 0x000000u);
    EXPECT_EQ(inspect::textColour(device), 0xFFFFFFu);
    EXPECT_EQ(inspect::fontFace(platform::selectedFont(device)), "Arial");

    // Destruction selects the device's own objects back and leaves the device alive.
    context->release();
    EXPECT_EQ(platform::selectedPen(device), devicePen);
    EXPECT_EQ(platform::selectedBrush(device), deviceBrush);
    EXPECT_EQ(platform::selectedFont(device), deviceFont);
    platform::fillRect(device, platform::Rect{0, 0, 8, 8}, nullptr); // still usable
    platform::destroyMemoryDevice(device);
}

// With a window, the screen offset is the parent's placement, (300, 120), and the context draws to
// the window's own pixels, read here after release.
TEST(DrawContextLife, WindowGivesScreenOffsetAndItsOwnDevice) {
    int parent = 0;
    platform::headless::placeParent(&parent, platform::Point{300, 120});
    platform::Window* window = platform::createChildWindow(&parent, 30, 20, nullptr, nullptr);
    auto* context = new CDrawContext(nullptr, nullptr, window);
    EXPECT_EQ(context->screenOffset, CPoint(300, 120));
    ASSERT_NE(context->getSystemContext(), nullptr);
    context->setFillColor(colorRed);
    context->fillRect(CRect(0, 0, 30, 20));
    context->release();
    EXPECT_EQ(inspect::pixel(platform::headless::windowPixels(window), 5, 5), kRed);
    platform::destroyWindow(window);
}

// With a frame, the clip rectangle is the frame's size, not the device's 4 by 4.
TEST(DrawContextLife, FrameGivesTheClipRectangle) {
    auto* frame = new CFrame(CRect(0, 0, 673, 708), nullptr, nullptr);
    platform::Device* device = platform::createMemoryDevice(4, 4);
    auto* context = new CDrawContext(frame, device, nullptr);
    EXPECT_EQ(context->getClipRect(), CRect(0, 0, 673, 708));
    EXPECT_EQ(context->getFrame(), frame);
    context->release();
    platform::destroyMemoryDevice(device);
    delete frame;
}

// The InputState fields run primary, middle, secondary, Shift, Control, Alt. Swapping exchanges
// left and right only; middle and the modifiers fold in unchanged.
TEST(MouseButtons, FoldsPlatformStateAndHonoursSwappedButtons) {
    using platform::InputState;
    struct Case {
        InputState state;
        bool swapped;
        MouseButtons expected;
    } cases[] = {
        {{true, false, false, false, false, false}, false, kButtonLeft},
        {{true, false, false, false, false, false}, true, kButtonRight},
        {{false, false, true, false, false, false}, false, kButtonRight},
        {{false, false, true, false, false, false}, true, kButtonLeft},
        {{false, true, false, false, false, false}, true, kButtonMiddle},
        {{true, false, false, true, true, false}, false, kButtonLeft | kModShift | kModControl},
        {{false, false, false, false, false, true}, false, kModAlt},
        {{}, false, 0},
    };
    for (const Case& c : cases) {
        // Resetting before each case keeps one case's input from reaching the next.
        platform::headless::reset();
        platform::headless::setInput(c.state);
        buttonsSwapped = c.swapped;
        EXPECT_EQ(CDrawContext::getMouseButtons(), c.expected);
    }
    // buttonsSwapped is process state, so it is put back for later tests.
    buttonsSwapped = false;
    platform::headless::reset();
}
