// The drawing rules the toolkit relies on, as the GDI devices of the Win32 back end keep them:
// fresh devices, selection, lines without their end pixel, fills without the right column and
// bottom row, clipped copies, premultiplied blends, keyed copies, blends and keyed copies past
// the picture's edge refused whole, and Windows-1252 text. The same cases as the cairo devices'.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"

using namespace platform;

namespace {

// Expected colours as pixel() reads them back, 0xRRGGBB, while the Colour arguments passed to the
// platform calls are red | green << 8 | blue << 16; so createSolidBrush(0xFF0000) reads back as
// kBlue.
constexpr uint32_t kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF;

// A pixel of a memory device as 0xRRGGBB.
uint32_t pixel(Device* device, int x, int y) {
    // The device's selected bitmap must be a DIB section for its bits to be readable; otherwise
    // GetObjectA returns less than sizeof section and the result is a value above 0xFFFFFF, which
    // no pixel can equal.
    HGDIOBJ bitmap = GetCurrentObject(reinterpret_cast<HDC>(device), OBJ_BITMAP);
    DIBSECTION section;
    if (GetObjectA(bitmap, sizeof section, &section) != sizeof section) return 0xDEADBEEF;
    // Pending GDI drawing may still be queued; flushing makes it land in the bits before they are
    // read.
    GdiFlush();
    const auto* bits = static_cast<const uint8_t*>(section.dsBm.bmBits);
    // A positive biHeight means a bottom-up DIB: in a 10-row bitmap, y = 0 is memory row 9.
    const int row = section.dsBmih.biHeight > 0 ? section.dsBm.bmHeight - 1 - y : y;
    // Assumes 32 bits per pixel, stored as blue, green, red, then a fourth byte that is ignored.
    const uint8_t* p = bits + row * section.dsBm.bmWidthBytes + x * 4;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

void fillAll(Device* device, Colour colour) {
    Brush* brush = createSolidBrush(colour);
    // The rectangle is larger than any device made here (10×10, 120×20), so every pixel is
    // covered.
    fillRect(device, Rect{0, 0, 1000, 1000}, brush);
    destroyBrush(brush);
}

class DrawingTest : public ::testing::Test {
  protected:
    // Each test gets its own 10×10 device; SetUp does not check for nullptr, the first test does.
    void SetUp() override { device = createMemoryDevice(10, 10); }
    void TearDown() override { destroyMemoryDevice(device); }
    Device* device = nullptr;
};

} // namespace

TEST(Devices, RefuseSizesThatAreNotPositive) {
    EXPECT_EQ(nullptr, createMemoryDevice(0, 5));
    EXPECT_EQ(nullptr, createMemoryDevice(5, -1));
    EXPECT_EQ(nullptr, createImage(-3, 3));
}

TEST_F(DrawingTest, AFreshDeviceIsBlackAndSelectAnswersThePreviousObject) {
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(kBlack, pixel(device, 0, 0));
    EXPECT_EQ(kBlack, pixel(device, 9, 9));
    Pen* pen = createPen(kPenSolid, 1, 0x0000FF);
    Pen* original = selectedPen(device);
    EXPECT_EQ(original, selectPen(device, pen));
    EXPECT_EQ(pen, selectedPen(device));
    // Selecting nullptr returns the current pen and keeps it selected, so the next select still
    // returns pen.
    EXPECT_EQ(pen, selectPen(device, nullptr)); // selecting nothing changes nothing
    EXPECT_EQ(pen, selectPen(device, original));
    destroyPen(pen);
}

TEST_F(DrawingTest, LinesLeaveOutTheirEndPixelAndFillsTheirRightAndBottomEdge) {
    Pen* pen = createPen(kPenSolid, 1, 0x0000FF); // red, as red | green << 8 | blue << 16
    selectPen(device, pen);
    moveTo(device, Point{1, 1});
    // The line from x = 1 to x = 5 colours x = 1..4 only.
    lineTo(device, Point{5, 1});
    EXPECT_EQ(kRed, pixel(device, 1, 1));
    EXPECT_EQ(kRed, pixel(device, 4, 1));
    EXPECT_EQ(kBlack, pixel(device, 5, 1));
    Brush* brush = createSolidBrush(0xFF0000); // blue
    // Fills x = 2..5 and y = 3..6; column 6 and row 7 stay black.
    fillRect(device, Rect{2, 3, 6, 7}, brush);
    EXPECT_EQ(kBlue, pixel(device, 2, 3));
    EXPECT_EQ(kBlue, pixel(device, 5, 6));
    EXPECT_EQ(kBlack, pixel(device, 6, 6));
    EXPECT_EQ(kBlack, pixel(device, 5, 7));
    selectPen(device, nullPen());
    moveTo(device, Point{0, 8});
    lineTo(device, Point{9, 8});
    EXPECT_EQ(kBlack, pixel(device, 3, 8)); // the null pen draws nothing
    destroyBrush(brush);
    destroyPen(pen);
}

TEST_F(DrawingTest, CopiesHonourTheDestinationClip) {
    Device* source = createMemoryDevice(10, 10);
    fillAll(source, 0x0000FF);
    // Only x and y 2..4 pass the clip, so (5, 5) and (1, 1) stay black.
    setClip(device, Rect{2, 2, 5, 5});
    copyPixels(device, Rect{0, 0, 10, 10}, source, Point{0, 0});
    EXPECT_EQ(kRed, pixel(device, 2, 2));
    EXPECT_EQ(kRed, pixel(device, 4, 4));
    EXPECT_EQ(kBlack, pixel(device, 5, 5));
    EXPECT_EQ(kBlack, pixel(device, 1, 1));
    destroyMemoryDevice(source);
}

TEST_F(DrawingTest, BlendsArePremultipliedSourceOverWithAConstantAlpha) {
    Image* image = createImage(1, 1);
    uint8_t* p = imageBits(image);
    // Bytes are blue, green, red, alpha; 100 is red 200 premultiplied by 128/255, roughly.
    p[0] = 0, p[1] = 0, p[2] = 100, p[3] = 128; // red 200 at half alpha, premultiplied
    fillAll(device, 0xFF0000);                  // blue 255 underneath
    blendImage(device, Rect{0, 0, 1, 1}, image, Point{0, 0}, 255, true);
    const uint32_t blended = pixel(device, 0, 0);
    // Red: 100 from the source plus 0 from the blue target.
    EXPECT_EQ(100u, blended >> 16);
    EXPECT_NEAR(127, int(blended & 0xFF), 1); // 255 * (255 - 128) / 255
    // The same image drawn one pixel to the right with constant alpha 0.
    blendImage(device, Rect{1, 0, 2, 1}, image, Point{0, 0}, 0, true);
    EXPECT_EQ(kBlue, pixel(device, 1, 0)); // constant alpha 0 leaves the target alone
    destroyImage(image);
}

TEST_F(DrawingTest, KeyedImageCopyLeavesOutTheKeyColour) {
    Image* image = createImage(2, 1);
    uint8_t* bits = imageBits(image);
    const uint8_t white[] = {255, 255, 255, 0}, blue[] = {255, 0, 0, 0};
    std::copy(white, white + 4, bits);
    std::copy(blue, blue + 4, bits + 4);
    // The first pixel equals the key and is skipped; the second is drawn.
    drawImageKeyed(device, Rect{0, 0, 2, 1}, image, Point{0, 0}, 0xFFFFFF);
    EXPECT_EQ(kBlack, pixel(device, 0, 0));
    EXPECT_EQ(kBlue, pixel(device, 1, 0));
    // Without a key the white pixel is copied, on row 1.
    drawImage(device, Rect{0, 1, 2, 2}, image, Point{0, 0});
    EXPECT_EQ(0xFFFFFFu, pixel(device, 0, 1));
    destroyImage(image);
}

TEST_F(DrawingTest, BlendsAndKeyedCopiesPastThePicturesEdgeDrawNothing) {
    Image* image = createImage(3, 2);
    for (int i = 0; i < 6; ++i) {
        uint8_t* p = imageBits(image) + i * 4;
        // Opaque red 200 everywhere, read back as 0xC80000.
        p[0] = 0, p[1] = 0, p[2] = 200, p[3] = 255;
    }
    struct Case {
        Rect area;
        Point origin;
        bool draws;
    };
    // Only the first two cases fit inside the 3×2 picture: {4,4,6,5} takes 2×1 pixels from (1,1).
    // The others use a negative origin, or an origin plus size that runs past the width or height.
    const Case cases[] = {
        {{0, 0, 3, 2}, {0, 0}, true},    {{4, 4, 6, 5}, {1, 1}, true},
        {{0, 0, 4, 4}, {-1, -1}, false}, {{0, 0, 2, 2}, {-1, 0}, false},
        {{0, 0, 2, 2}, {0, -1}, false},  {{0, 0, 3, 2}, {1, 0}, false},
        {{0, 0, 3, 2}, {0, 1}, false},   {{0, 0, 4, 1}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        for (const bool keyed : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.area.left << "," << c.area.top << " from " << c.origin.x << ","
                         << c.origin.y << " keyed " << keyed);
            // The device is shared by every case, so it is reset to black each time.
            fillAll(device, 0x000000);
            if (keyed) {
                drawImageKeyed(device, c.area, image, c.origin, 0xFFFFFF);
            } else {
                blendImage(device, c.area, image, c.origin, 255, true);
            }
            const uint32_t expected = c.draws ? 0xC80000u : kBlack;
            // Both corners are checked, so a draw clipped to the picture's edge would still colour
            // one of them and fail.
            EXPECT_EQ(expected, pixel(device, c.area.left, c.area.top));
            EXPECT_EQ(expected, pixel(device, c.area.right - 1, c.area.bottom - 1));
        }
    }
    destroyImage(image);
}

// Each byte above 0x7F is one character of Windows-1252, measured by the ink it leaves: never the
// bytes of another code page, nor a replacement mark.
TEST(Text, Windows1252BytesAreDrawnAsTheirCharacters) {
    // Counts the columns of a 120×20 device that hold any non-black pixel after drawing the text
    // in white on a transparent background.
    const auto inkedColumns = [](const char* text) {
        Device* device = createMemoryDevice(120, 20);
        Font* font = createFont(FontDescription{12, false, false, false, false, "Arial"});
        selectFont(device, font);
        setTextColour(device, 0xFFFFFF);
        setBackgroundOpaque(device, false);
        drawText(device, text, Rect{0, 0, 120, 20}, TextAlign::Left);
        int columns = 0;
        for (int x = 0; x < 120; ++x) {
            bool ink = false;
            for (int y = 0; y < 20; ++y)
                ink = ink || pixel(device, x, y) != kBlack;
            columns += ink;
        }
        // The font is deselected before the device and the font are destroyed.
        selectFont(device, nullptr);
        destroyMemoryDevice(device);
        destroyFont(font);
        return columns;
    };
    const int euro = inkedColumns("\x80");
    const int question = inkedColumns("?");
    EXPECT_GT(euro, 0);
    // If 0x80 fell back to a replacement mark, it would leave the same ink as "?".
    EXPECT_NE(question, euro);                          // not drawn as a replacement mark
    EXPECT_EQ(inkedColumns("e"), inkedColumns("\xE9")); // e acute: the width of e
    // Checks that the column count grows with the text, so the measure does tell texts apart.
    EXPECT_GT(inkedColumns("AAAA"), inkedColumns("AA"));
}
