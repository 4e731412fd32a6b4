// Proves the drawing rules of the cairo devices that the toolkit builds on: fresh devices,
// object selection, the null pen, clipping of copies, colour-keyed image copies, blends and keyed
// copies refused past the picture's edge, and Windows-1252 text.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/cairo/cairo_device.h"
#include "platform/cairo/windows1252.h"
#include "platform/headless/headless.h"

using namespace platform;

namespace {

constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

class DeviceTest : public ::testing::Test {
  protected:
    ~DeviceTest() override { destroyMemoryDevice(device); }
    Device* device = createMemoryDevice(10, 10);
};

void fillAll(Device* device, Colour colour) {
    Brush* brush = createSolidBrush(colour);
    fillRect(device, Rect{0, 0, 10, 10}, brush);
    destroyBrush(brush);
}

} // namespace

TEST(Devices, RefuseSizesThatAreNotPositive) {
    EXPECT_EQ(createMemoryDevice(0, 5), nullptr);
    EXPECT_EQ(createMemoryDevice(5, -1), nullptr);
    // Every operation accepts the missing device.
    lineTo(nullptr, Point{1, 1});
    drawText(nullptr, "x", Rect{0, 0, 5, 5}, TextAlign::Left);
    EXPECT_EQ(selectPen(nullptr, nullPen()), nullptr);
}

TEST_F(DeviceTest, FreshDeviceIsBlackWithItsOwnDefaults) {
    EXPECT_EQ(inspect::pixel(device, 0, 0), kBlack);
    EXPECT_EQ(inspect::pixel(device, 9, 9), kBlack);
    EXPECT_EQ(inspect::penColour(selectedPen(device)), 0x000000u);
    EXPECT_EQ(inspect::brushColour(selectedBrush(device)), 0xFFFFFFu);
    EXPECT_NE(selectedFont(device), nullptr);
    EXPECT_TRUE(inspect::opaqueBackground(device));
    EXPECT_FALSE(inspect::clipped(device, nullptr));
}

TEST_F(DeviceTest, SelectAnswersThePreviousObject) {
    Pen* red = createPen(kPenSolid, 1, 0x0000FF);
    Pen* original = selectPen(device, red);
    EXPECT_EQ(selectedPen(device), red);
    EXPECT_EQ(selectPen(device, original), red);
    destroyPen(red);
}

TEST_F(DeviceTest, NullPenDrawsNothing) {
    selectPen(device, nullPen());
    moveTo(device, Point{0, 5});
    lineTo(device, Point{9, 5});
    EXPECT_EQ(inspect::pixel(device, 3, 5), kBlack);
}

TEST_F(DeviceTest, CopiesHonourTheDestinationClip) {
    Device* source = createMemoryDevice(10, 10);
    fillAll(source, 0x0000FF);
    setClip(device, Rect{2, 2, 5, 5});
    copyPixels(device, Rect{0, 0, 10, 10}, source, Point{0, 0});
    EXPECT_EQ(inspect::pixel(device, 2, 2), kRed);
    EXPECT_EQ(inspect::pixel(device, 4, 4), kRed);
    EXPECT_EQ(inspect::pixel(device, 5, 5), kBlack);
    EXPECT_EQ(inspect::pixel(device, 1, 1), kBlack);
    destroyMemoryDevice(source);
}

TEST_F(DeviceTest, KeyedImageCopyLeavesOutTheKeyColour) {
    Image* image = createImage(2, 1);
    uint8_t* bits = imageBits(image);
    const uint8_t white[] = {255, 255, 255, 0}, blue[] = {255, 0, 0, 0};
    std::copy(white, white + 4, bits);
    std::copy(blue, blue + 4, bits + 4);
    drawImageKeyed(device, Rect{0, 0, 2, 1}, image, Point{0, 0}, 0xFFFFFF);
    EXPECT_EQ(inspect::pixel(device, 0, 0), kBlack);
    EXPECT_EQ(inspect::pixel(device, 1, 0), kBlue);
    drawImage(device, Rect{0, 1, 2, 2}, image, Point{0, 0});
    EXPECT_EQ(inspect::pixel(device, 0, 1), 0xFFFFFFFFu);
    destroyImage(image);
}

// A blend or keyed copy whose source area passes any edge of the picture is refused as a whole,
// as the Windows calls refuse it; one that fits draws, up to the picture's very edge.
TEST_F(DeviceTest, BlendsAndKeyedCopiesPastThePicturesEdgeDrawNothing) {
    Image* image = createImage(3, 2);
    for (int i = 0; i < 6; ++i) {
        uint8_t* p = imageBits(image) + i * 4;
        p[0] = 0, p[1] = 0, p[2] = 200, p[3] = 255; // opaque red, premultiplied
    }
    struct Case {
        Rect area;
        Point origin;
        bool draws;
    };
    const Case cases[] = {
        {{0, 0, 3, 2}, {0, 0}, true},    // the whole picture
        {{4, 4, 6, 5}, {1, 1}, true},    // the bottom-right corner, up to the edge
        {{0, 0, 4, 4}, {-1, -1}, false}, // starts before the left and top edges
        {{0, 0, 2, 2}, {-1, 0}, false},  // before the left edge only
        {{0, 0, 2, 2}, {0, -1}, false},  // before the top edge only
        {{0, 0, 3, 2}, {1, 0}, false},   // one column past the right edge
        {{0, 0, 3, 2}, {0, 1}, false},   // one row past the bottom edge
        {{0, 0, 4, 1}, {0, 0}, false},   // wider than the picture
    };
    for (const Case& c : cases) {
        for (const bool keyed : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.area.left << "," << c.area.top << " from " << c.origin.x << ","
                         << c.origin.y << " keyed " << keyed);
            fillAll(device, 0x000000);
            if (keyed) {
                drawImageKeyed(device, c.area, image, c.origin, 0xFFFFFF);
            } else {
                blendImage(device, c.area, image, c.origin, 255, true);
            }
            const uint32_t expected = c.draws ? 0xFFC80000u : kBlack;
            EXPECT_EQ(inspect::pixel(device, c.area.left, c.area.top), expected);
            EXPECT_EQ(inspect::pixel(device, c.area.right - 1, c.area.bottom - 1), expected);
        }
    }
    destroyImage(image);
}

// Text is Windows-1252: each byte above 0x7F is one character of that code page on its way to
// cairo, and the five undefined ones show the replacement character.
TEST(Windows1252, BytesBecomeTheirCharactersInUtf8AndBack) {
    struct Case {
        const char* text;
        const char* utf8;
    };
    const Case cases[] = {
        {"25 Hz", "25 Hz"},
        {"25\xB0", "25\xC2\xB0"},                                     // degree sign
        {"caf\xE9", "caf\xC3\xA9"},                                   // e with acute
        {"10 \xB5s", "10 \xC2\xB5s"},                                 // micro sign
        {"\x80 \x85 \x99", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x84\xA2"}, // euro, ellipsis, trade mark
        {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cairo_detail::utf8FromWindows1252(c.text), c.utf8) << c.text;
    }
    for (int byte = 0x20; byte <= 0xFF; ++byte) {
        const uint32_t character = cairo_detail::unicodeFromWindows1252(static_cast<uint8_t>(byte));
        const int32_t back = cairo_detail::windows1252FromUnicode(character);
        EXPECT_EQ(back, character == 0xFFFD ? -1 : byte) << std::hex << byte;
    }
    EXPECT_EQ(cairo_detail::windows1252FromUnicode(0x0416), -1); // Cyrillic: not in the page
}

namespace {

// The columns of a 120 x 20 device that hold ink after drawing `text` in white on black.
int32_t inkColumns(const char* text) {
    Device* device = createMemoryDevice(120, 20);
    FontDescription description{};
    description.pixelHeight = 12;
    description.face = "Arial";
    Font* font = createFont(description);
    selectFont(device, font);
    setTextColour(device, 0xFFFFFF);
    setBackgroundOpaque(device, false);
    drawText(device, text, Rect{0, 0, 120, 20}, TextAlign::Left);
    int32_t columns = 0;
    for (int32_t x = 0; x < 120; ++x) {
        bool ink = false;
        for (int32_t y = 0; y < 20; ++y)
            ink = ink || inspect::pixel(device, x, y) != kBlack;
        columns += ink;
    }
    destroyMemoryDevice(device);
    destroyFont(font);
    return columns;
}

} // namespace

TEST(Windows1252, TextWithBytesAboveAsciiIsDrawnWholeAndMeasured) {
    const int32_t plain = inkColumns("25 ");
    EXPECT_GT(plain, 0);
    EXPECT_GT(inkColumns("25 \xB0"), plain) << "the degree sign adds its ink";
    EXPECT_GT(inkColumns("\xE9\xB5\xB0"), 0) << "a text of such bytes alone shows";
    EXPECT_GE(inkColumns("caf\xE9"), inkColumns("cafe")) << "the accented letter is drawn";

    // Placement measures the same characters as drawing: right alignment ends at the edge.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_detail::applyFont(cr, cairo_detail::defaultFont());
    EXPECT_GT(cairo_detail::textAdvance(cr, "\xB0\xB0"), cairo_detail::textAdvance(cr, "\xB0"));
    const cairo_detail::TextPlacement at =
        cairo_detail::placeText(cr, "\xB5s", Rect{0, 0, 100, 20}, TextAlign::Right);
    EXPECT_EQ(at.left + at.width, 100);
    EXPECT_GT(at.width, cairo_detail::textAdvance(cr, "s"));
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
