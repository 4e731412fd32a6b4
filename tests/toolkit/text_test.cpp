// Proves the text rules: left alignment starts one pixel in while centre and right use the
// rectangle unchanged, text is centred vertically and clipped to its rectangle, and the opaque
// mode paints the fill colour behind the glyphs.
#include <gtest/gtest.h>

#include "tests/toolkit/test_pictures.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// The packed pixel value the opaque test looks for where the colorRed fill has been painted.
constexpr uint32_t kRed = 0xFFFF0000u;

// Compares every pixel of the width by height area from the origin and stops at the first
// difference; callers pass the full canvas size so the whole image is checked.
bool samePixels(const Canvas& a, const Canvas& b, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// Draws the text with a transparent background into a fresh 120 by 80 canvas and returns what
// inkBounds reports against kOpaqueBlack; the opaque test below finds painted fill inside those
// bounds and the null-text test gets an empty rectangle, so they cover the drawn pixels.
CRect inkOf(const char* text, const CRect& rect, int32_t align) {
    Canvas canvas(120, 80);
    canvas.context().setFont(kFontNormal);
    canvas.context().drawString(text, rect, false, align);
    return canvas.inkBounds(kOpaqueBlack);
}

} // namespace

// Each case draws once through the context and once straight through platform::drawText, with the
// left edge moved by shift; equal pixels show the one-pixel inset applies only to left alignment,
// and the value 7 shows an unknown alignment falls back to left.
TEST(DrawString, LeftAlignmentStartsOnePixelIn) {
    const CRect rect(10, 0, 90, 30);
    struct Case {
        int32_t align;
        platform::TextAlign platformAlign;
        int32_t shift;
    } cases[] = {
        {kAlignLeft, platform::TextAlign::Left, 1},
        {7, platform::TextAlign::Left, 1}, // any other value aligns left
        {kAlignCenter, platform::TextAlign::Centre, 0},
        {kAlignRight, platform::TextAlign::Right, 0},
    };
    for (const Case& c : cases) {
        Canvas viaContext(100, 30), direct(100, 30);
        viaContext.context().setFont(kFontNormal);
        direct.context().setFont(kFontNormal);
        viaContext.context().drawString("Tarvic 12", rect, false, c.align);
        // Top and bottom match the rectangle's own 0 and 30, so the left edge is the only thing
        // that differs between the two drawings.
        platform::drawText(direct.device(), "Tarvic 12",
                           platform::Rect{rect.left + c.shift, 0, rect.right, 30}, c.platformAlign);
        EXPECT_TRUE(samePixels(viaContext, direct, 100, 30)) << "align " << c.align;
        // Non-empty ink keeps the comparison from passing on two blank canvases.
        EXPECT_NE(viaContext.inkBounds(kOpaqueBlack), CRect());
    }
}

TEST(DrawString, AlignsHorizontallyWithinTheRectangle) {
    const CRect rect(20, 10, 100, 40);
    const CRect left = inkOf("Gain", rect, kAlignLeft);
    const CRect centre = inkOf("Gain", rect, kAlignCenter);
    const CRect right = inkOf("Gain", rect, kAlignRight);
    // Left ink starts one to three pixels in: the one-pixel inset plus whatever blank space the
    // first glyph has.
    EXPECT_GE(left.left, rect.left + 1);
    EXPECT_LE(left.left, rect.left + 3);
    EXPECT_LE(right.right, rect.right);
    EXPECT_GE(right.right, rect.right - 2);
    // The centred ink's midpoint must lie within 1.5 pixels of the rectangle's midpoint, here 60.
    EXPECT_NEAR((centre.left + centre.right) / 2.0, (rect.left + rect.right) / 2.0, 1.5);
    // Alignment moves the text but never changes its width or its vertical position.
    EXPECT_EQ(left.width(), centre.width());
    EXPECT_EQ(left.top, right.top);
}

TEST(DrawString, CentresVertically) {
    const CRect low = inkOf("Hz", CRect(0, 0, 100, 20), kAlignCenter);
    const CRect high = inkOf("Hz", CRect(0, 0, 100, 40), kAlignCenter);
    EXPECT_EQ(high.top - low.top, 10); // twenty more pixels of height, half of them above
    // In the 20-pixel rectangle the ink's vertical midpoint lies within 3 pixels of the middle
    // row, 10.
    EXPECT_NEAR((low.top + low.bottom) / 2.0, 10, 3);
}

TEST(DrawString, IsClippedToItsRectangle) {
    const CRect rect(10, 10, 30, 25);
    // The rectangle is only 20 by 15 pixels, far smaller than the text, so every bound of the ink
    // is checked against it.
    const CRect ink = inkOf("a long text that does not fit", rect, kAlignLeft);
    EXPECT_GE(ink.left, rect.left);
    EXPECT_LE(ink.right, rect.right);
    EXPECT_GE(ink.top, rect.top);
    EXPECT_LE(ink.bottom, rect.bottom);
}

TEST(DrawString, OpaquePaintsTheFillColourBehindTheText) {
    Canvas opaque(100, 30), transparent(100, 30);
    // Both canvases get the same fill, font colour and font, so the opaque flag is the only
    // difference.
    for (Canvas* canvas : {&opaque, &transparent}) {
        canvas->context().setFillColor(colorRed);
        canvas->context().setFontColor(colorWhite);
        canvas->context().setFont(kFontNormal);
    }
    opaque.context().drawString("Q", CRect(0, 0, 100, 30), true, kAlignCenter);
    transparent.context().drawString("Q", CRect(0, 0, 100, 30), false, kAlignCenter);

    // On the opaque canvas the red background counts as ink, so its bounds are at least as tall as
    // the glyphs alone and their top-left corner is red.
    const CRect cell = opaque.inkBounds(kOpaqueBlack);
    EXPECT_GE(cell.height(), transparent.inkBounds(kOpaqueBlack).height());
    EXPECT_EQ(opaque.pixel(cell.left, cell.top), kRed);
    // The transparent drawing must leave no red pixel anywhere.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_NE(transparent.pixel(x, y), kRed);
    // The background mode is transparent again afterwards.
    EXPECT_FALSE(platform::inspect::opaqueBackground(opaque.device()));
}

TEST(DrawString, NullTextDrawsNothing) {
    Canvas canvas(40, 20);
    // Null text draws nothing even with the opaque flag set, so no background box appears either.
    canvas.context().drawString(nullptr, CRect(0, 0, 40, 20), true, kAlignLeft);
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect());
}
