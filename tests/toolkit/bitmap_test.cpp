// Proves bitmaps: the five pictures compiled into the library, premultiplied bottom-up pixels,
// drawing with the context offset and the source offset, blending, the plain-bitmap fallback,
// and that a picture that cannot be decoded leaves an empty bitmap and a false load.
#include <gtest/gtest.h>

#include "tests/toolkit/test_pictures.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

class BitmapTest : public ::testing::Test {
  protected:
    // Resetting on both sides keeps the resources added by one test away from the next.
    void SetUp() override { platform::headless::reset(); }
    void TearDown() override { platform::headless::reset(); }
};

// A picture whose every pixel tells its place: red = 10 x column, green = 10 x row.
std::vector<uint32_t> positionPixels(int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(uint32_t(10 * x) << 24 | uint32_t(10 * y) << 16 | 0xFF);
    return pixels;
}

} // namespace

TEST_F(BitmapTest, TheFivePicturesAreEmbeddedAsRgbaPngs) {
    struct Case {
        int32_t number, width, height;
    } cases[] = {{128, 673, 708}, {129, 38, 261}, {130, 41, 51}, {131, 55, 55}, {132, 23, 24}};
    for (const Case& c : cases) {
        platform::ResourceBytes bytes{};
        ASSERT_TRUE(platform::findResource("PNG", c.number, bytes)) << c.number;
        // The header fields read below sit at fixed offsets: after the 8-byte signature and the
        // IHDR length, type, width and height, bit depth is byte 24, colour type 25 and interlace
        // 28. The size check keeps byte 28 inside the data.
        ASSERT_GT(bytes.size, 29u);
        EXPECT_EQ(bytes.data[24], 8) << "bit depth of " << c.number;
        EXPECT_EQ(bytes.data[25], 6) << "colour type of " << c.number;
        EXPECT_EQ(bytes.data[28], 0) << "interlace of " << c.number;

        // The size read from the header alone must agree with the size of the decoded bitmap.
        EXPECT_EQ(CBitmap::pictureSize(c.number), CPoint(c.width, c.height)) << c.number;
        auto* bitmap = new CBitmap(c.number);
        EXPECT_EQ(bitmap->getWidth(), c.width);
        EXPECT_EQ(bitmap->getHeight(), c.height);
        EXPECT_TRUE(bitmap->hasAlpha());
        EXPECT_EQ(bitmap->getTransparentColor(), colorTransparent);
        // The bitmap is made with new and ended with release, not delete.
        bitmap->release();
    }
}

TEST_F(BitmapTest, PixelsArePremultipliedByShiftingAndZeroWhereTransparent) {
    // Pixels are written as 0xRRGGBBAA. The third is red 200, green 100, blue 50 at alpha 128, so
    // blue gives 50 x 128 >> 8 = 25 and green gives 50. The second has alpha 0 and becomes all
    // zero whatever its colour.
    addPngResource(1000, rgbaPng(4, 1, {0xFFFFFFFF, 0x12345600, 0xC8643280, 0x000000FF}));
    CBitmap bitmap(1000);
    ASSERT_EQ(bitmap.getWidth(), 4);
    EXPECT_EQ(storedPixel(bitmap, 0, 0), (Bgra{254, 254, 254, 255}));
    EXPECT_EQ(storedPixel(bitmap, 1, 0), (Bgra{0, 0, 0, 0}));
    EXPECT_EQ(storedPixel(bitmap, 2, 0), (Bgra{25, 50, 100, 128})); // 200 x 128 >> 8 = 100
    EXPECT_EQ(storedPixel(bitmap, 3, 0), (Bgra{0, 0, 0, 255}));
}

TEST_F(BitmapTest, RowsAreStoredBottomUp) {
    addPngResource(1001, rgbaPng(2, 2, {0xFF0000FF, 0xFF0000FF, 0x0000FFFF, 0x0000FFFF}));
    CBitmap bitmap(1001);
    // A row of two pixels takes 8 bytes with blue first, so offset 8 starts the second row in
    // memory.
    const uint8_t* memory = bitmap.getBits();
    ASSERT_NE(memory, nullptr);
    // The picture's top (red) row is the second row in memory.
    EXPECT_EQ(memory[0], 254); // blue of the bottom row, first in memory
    EXPECT_EQ(memory[2], 0);
    EXPECT_EQ(memory[8 + 2], 254); // red of the top row
    EXPECT_EQ(memory[8 + 0], 0);
}

TEST_F(BitmapTest, DrawCopiesTheSourceAreaToTheOffsetRectangle) {
    addPngResource(1002, rgbaPng(40, 10, positionPixels(40, 10)));
    CBitmap bitmap(1002);
    Canvas canvas(160, 140);
    canvas.context().offset = CPoint(100, 100);
    // The source offset (5, 0) puts picture pixel (5, 0) at the rectangle's corner. The context
    // offset moves the rectangle to (110, 120, 130, 125) on the canvas.
    bitmap.draw(&canvas.context(), CRect(10, 20, 30, 25), CPoint(5, 0));

    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect(110, 120, 130, 125));
    auto expected = [](int column, int row) {
        // Opaque pixels are premultiplied too, so column 24 gives red 240 x 255 >> 8 = 239, not
        // 240.
        const uint32_t r = (10 * column * 255) >> 8, g = (10 * row * 255) >> 8;
        return 0xFF000000u | r << 16 | g << 8;
    };
    EXPECT_EQ(canvas.pixel(110, 120), expected(5, 0));
    EXPECT_EQ(canvas.pixel(129, 124), expected(24, 4));
    EXPECT_EQ(canvas.pixel(115, 122), expected(10, 2));
}

TEST_F(BitmapTest, PngDrawingBlendsWithPerPixelAndConstantAlpha) {
    addPngResource(1003, rgbaPng(2, 1, {0xFF0000FF, 0xFFFFFF80}));
    CBitmap bitmap(1003);
    Canvas canvas(4, 3);
    bitmap.draw(&canvas.context(), CRect(0, 0, 2, 1));
    bitmap.drawTransparent(&canvas.context(), CRect(0, 1, 2, 2));
    // The constant alpha of 128 halves the stored pixels again. Red 254 lands near 127.5, and the
    // half-covered white, already 127, lands near 64.
    bitmap.drawAlphaBlend(&canvas.context(), CRect(0, 2, 2, 3), CPoint(), 128);

    EXPECT_EQ(canvas.pixel(0, 0), 0xFFFE0000u);
    EXPECT_EQ(canvas.pixel(1, 0), 0xFF7F7F7Fu); // half-covered white over black
    EXPECT_EQ(canvas.pixel(0, 1), canvas.pixel(0, 0));
    EXPECT_EQ(canvas.pixel(1, 1), canvas.pixel(1, 0));
    EXPECT_NEAR(double((canvas.pixel(0, 2) >> 16) & 0xFF), 127.5, 1.5);
    EXPECT_NEAR(double((canvas.pixel(1, 2) >> 16) & 0xFF), 64, 1.5);
}

TEST_F(BitmapTest, MissingPictureLeavesAnEmptyBitmapThatDrawsNothing) {
    auto* bitmap = new CBitmap(4242);
    EXPECT_EQ(bitmap->getWidth(), 0);
    EXPECT_EQ(bitmap->getHeight(), 0);
    // A second load of the absent number fails just as the constructor's did.
    EXPECT_FALSE(bitmap->loadFromResource(4242));
    Canvas canvas(10, 10);
    bitmap->draw(&canvas.context(), CRect(0, 0, 10, 10));
    bitmap->drawTransparent(&canvas.context(), CRect(0, 0, 10, 10));
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect());
    bitmap->release();
}

TEST_F(BitmapTest, UndecodablePicturesLoadFalseAndEmpty) {
    std::vector<uint8_t> good = rgbaPng(8, 8, positionPixels(8, 8));
    std::vector<uint8_t> truncated(good.begin(), good.begin() + good.size() / 2);
    std::vector<uint8_t> corrupted = good;
    corrupted[corrupted.size() / 2] ^= 0xFF; // inside the image data: its checksum fails
    std::vector<uint8_t> notPng(good.size(), 0x42);
    const std::vector<uint8_t>* cases[] = {&truncated, &corrupted, &notPng};
    int32_t number = 1010;
    for (const std::vector<uint8_t>* bytes : cases) {
        addPngResource(number, *bytes);
        CBitmap bitmap(number);
        // The constructor has already tried this picture. Loading it again must also report
        // failure.
        EXPECT_FALSE(bitmap.loadFromResource(number)) << number;
        EXPECT_EQ(bitmap.getWidth(), 0) << number;
        EXPECT_EQ(bitmap.getHeight(), 0) << number;
        // A failed decoding keeps no pixel memory at all.
        EXPECT_EQ(bitmap.getBits(), nullptr) << number;
        ++number;
    }
}

// The size read from the header alone: nothing where there is no picture or no PNG header; a
// picture whose pixel data is broken still has a header.
TEST_F(BitmapTest, PictureSizeComesFromTheHeaderAlone) {
    std::vector<uint8_t> good = rgbaPng(8, 5, positionPixels(8, 5));
    std::vector<uint8_t> brokenPixels = good;
    brokenPixels[brokenPixels.size() / 2] ^= 0xFF;
    addPngResource(1020, brokenPixels);
    addPngResource(1021, std::vector<uint8_t>(good.begin(), good.begin() + 20)); // cut in IHDR
    addPngResource(1022, std::vector<uint8_t>(good.size(), 0x42));
    // A plain bitmap resource has a size too, with no PNG header to read it from.
    platform::headless::addBitmapResource(1023, 3, 2, std::vector<platform::Colour>(6, 0));
    EXPECT_EQ(CBitmap::pictureSize(1020), CPoint(8, 5));
    // Twenty bytes hold the width but not the height, so no size is given at all.
    EXPECT_EQ(CBitmap::pictureSize(1021), CPoint());
    EXPECT_EQ(CBitmap::pictureSize(1022), CPoint());
    EXPECT_EQ(CBitmap::pictureSize(1023), CPoint(3, 2));
    EXPECT_EQ(CBitmap::pictureSize(4242), CPoint());
}

TEST_F(BitmapTest, DisposeEmptiesTheBitmap) {
    addPngResource(1004, rgbaPng(2, 2, positionPixels(2, 2)));
    CBitmap bitmap(1004);
    ASSERT_EQ(bitmap.getWidth(), 2);
    bitmap.dispose();
    EXPECT_EQ(bitmap.getWidth(), 0);
    EXPECT_EQ(bitmap.getHeight(), 0);
    Canvas canvas(4, 4);
    bitmap.draw(&canvas.context(), CRect(0, 0, 2, 2));
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect());
    // Loading from a file is expected to fail here. The resource still loads afterwards, so a
    // disposed bitmap can be filled again.
    EXPECT_FALSE(bitmap.loadFromFile("picture.png"));
    EXPECT_TRUE(bitmap.loadFromResource(1004));
    EXPECT_EQ(bitmap.getWidth(), 2);
}

TEST_F(BitmapTest, PlainBitmapFallbackIsOpaqueOrColourKeyed) {
    const platform::Colour white = 0xFFFFFF, blue = 0xFF0000;
    // Platform colours keep blue in the high byte, as the blue pixel drawn below, 0xFF0000FF on
    // the canvas, shows.
    platform::headless::addBitmapResource(1005, 2, 1, {white, blue});
    CBitmap bitmap(1005);
    ASSERT_EQ(bitmap.getWidth(), 2);
    // The fallback has no alpha channel. Its only transparency is the key colour used by
    // drawTransparent.
    EXPECT_FALSE(bitmap.hasAlpha());

    Canvas canvas(2, 2);
    bitmap.draw(&canvas.context(), CRect(0, 0, 2, 1));
    bitmap.drawTransparent(&canvas.context(), CRect(0, 1, 2, 2));
    EXPECT_EQ(canvas.pixel(0, 0), 0xFFFFFFFFu); // copied opaque
    EXPECT_EQ(canvas.pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(canvas.pixel(0, 1), kOpaqueBlack); // white is the key colour: left out
    EXPECT_EQ(canvas.pixel(1, 1), 0xFF0000FFu);
}

TEST(PngResourceReader, RefusesReadsPastTheEnd) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    // The reader starts at position 0 over all five bytes.
    PngResourceReader reader{bytes, 0, sizeof bytes};
    uint8_t out[8] = {};
    EXPECT_TRUE(reader.read(out, 3));
    EXPECT_EQ(reader.position, 3u);
    EXPECT_EQ(out[2], 3);

    uint8_t untouched[8] = {9, 9, 9};
    // A read that would pass the end fails whole: neither the position nor the output changes.
    EXPECT_FALSE(reader.read(untouched, 3));
    EXPECT_EQ(reader.position, 3u);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_TRUE(reader.read(untouched, 2)); // exactly to the end
    EXPECT_EQ(reader.position, 5u);
}
