// Proves that palette, grey, 16-bit and interlaced pictures come out as 8-bit premultiplied
// blue-green-red-alpha like the RGBA pictures the editor ships.
#include <gtest/gtest.h>

#include "tests/toolkit/test_pictures.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// Each case is one row of two pixels, with the premultiplied blue-green-red-alpha bytes expected
// for both of them.
struct FormatCase {
    const char* name;
    PngPicture picture;
    Bgra first, second; // pixels (0, 0) and (1, 0) as stored
};

PngPicture picture(int colourType, int bitDepth, std::vector<uint8_t> row) {
    PngPicture p;
    p.width = 2;
    p.colourType = colourType;
    p.bitDepth = bitDepth;
    p.rows = {row};
    return p;
}

std::vector<FormatCase> formatCases() {
    std::vector<FormatCase> cases;

    PngPicture palette = picture(3, 8, {0, 1});
    palette.palette = {255, 0, 0, 0, 0, 255};
    // Opaque channels go through the same shift as the alpha ones: 255 x 255 >> 8 = 254, so full
    // red is stored as {0, 0, 254, 255}.
    cases.push_back({"palette", palette, {0, 0, 254, 255}, {254, 0, 0, 255}});

    PngPicture paletteAlpha = picture(3, 2, {0x40}); // two 2-bit indices: 1, 0
    paletteAlpha.palette = {255, 0, 0, 0, 255, 0};
    paletteAlpha.paletteAlpha = {0, 128};
    // The first index, 1, picks green at alpha 128, so 255 x 128 >> 8 = 127. Index 0 has alpha 0
    // and so becomes all zero.
    cases.push_back({"palette 2-bit with tRNS", paletteAlpha, {0, 127, 0, 128}, {0, 0, 0, 0}});

    // 200 x 255 >> 8 = 199. The 1-bit case's set first bit is full white and becomes 254.
    cases.push_back({"grey 8-bit", picture(0, 8, {200, 0}), {199, 199, 199, 255}, {0, 0, 0, 255}});
    cases.push_back({"grey 1-bit", picture(0, 1, {0x80}), {254, 254, 254, 255}, {0, 0, 0, 255}});

    PngPicture greyKey = picture(0, 8, {50, 60});
    greyKey.transparentGrey = 60;
    // Only the grey equal to the key, 60, becomes fully transparent. 50 stays opaque and is stored
    // as 49.
    cases.push_back({"grey with tRNS", greyKey, {49, 49, 49, 255}, {0, 0, 0, 0}});

    cases.push_back({"grey with alpha",
                     picture(4, 8, {255, 128, 10, 255}),
                     {127, 127, 127, 128},
                     {9, 9, 9, 255}});
    cases.push_back({"RGB",
                     picture(2, 8, {10, 20, 30, 255, 255, 255}),
                     {29, 19, 9, 255},
                     {254, 254, 254, 255}});
    // Only the high byte of each 16-bit sample counts. Red 0x1234 gives 0x12 = 18, shifted to 17.
    // Blue 0x00FF gives 0. Green 0xFF00 gives 255, shifted to 254.
    cases.push_back({"RGB 16-bit",
                     picture(2, 16, {0x12, 0x34, 0xFF, 0x00, 0x00, 0xFF, 0, 0, 0, 0, 0, 0}),
                     {0, 254, 17, 255},
                     {0, 0, 0, 255}});
    cases.push_back({"RGBA 16-bit",
                     picture(6, 16, {0xFF, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                     {0, 0, 127, 128},
                     {0, 0, 0, 0}});
    return cases;
}

} // namespace

TEST(BitmapFormats, EveryColourTypeBecomesPremultipliedBgra) {
    platform::headless::reset();
    // Every case gets its own resource number, counting up from 2000, so each bitmap loads the
    // picture of its own case.
    int32_t number = 2000;
    for (const FormatCase& c : formatCases()) {
        const std::vector<uint8_t> bytes = encodePng(c.picture);
        ASSERT_FALSE(bytes.empty()) << c.name;
        addPngResource(number, bytes);
        CBitmap bitmap(number++);
        ASSERT_EQ(bitmap.getWidth(), 2) << c.name;
        ASSERT_EQ(bitmap.getHeight(), 1) << c.name;
        EXPECT_TRUE(bitmap.hasAlpha()) << c.name;
        EXPECT_EQ(storedPixel(bitmap, 0, 0), c.first) << c.name;
        EXPECT_EQ(storedPixel(bitmap, 1, 0), c.second) << c.name;
    }
    platform::headless::reset();
}

TEST(BitmapFormats, InterlacedPictureDecodesLikeItsPlainTwin) {
    platform::headless::reset();
    PngPicture plain;
    plain.width = 9;
    plain.height = 7;
    for (int y = 0; y < plain.height; ++y) {
        std::vector<uint8_t> row;
        for (int x = 0; x < plain.width; ++x)
            row.insert(row.end(), {uint8_t(20 * x), uint8_t(30 * y), uint8_t(x * y), 255});
        plain.rows.push_back(row);
    }
    // The copy differs only in its interlace flag, so the decoded pixels of both must be equal.
    PngPicture interlaced = plain;
    interlaced.interlaced = true;
    addPngResource(2100, encodePng(plain));
    addPngResource(2101, encodePng(interlaced));
    CBitmap a(2100), b(2101);
    ASSERT_EQ(b.getWidth(), 9);
    ASSERT_EQ(b.getHeight(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(storedPixel(a, x, y), storedPixel(b, x, y));
    platform::headless::reset();
}
