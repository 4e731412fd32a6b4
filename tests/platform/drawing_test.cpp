// Proves the drawing rules of the cairo devices that the toolkit builds on: fresh devices,
// object selection, the null pen, clipping of copies, colour-keyed image copies and images
// placed partly beyond their source.
#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(DeviceTest, ImageAreaBeyondTheSourceStaysUntouchedByBlending) {
    Image* image = createImage(2, 2);
    for (int i = 0; i < 4; ++i) {
        uint8_t* p = imageBits(image) + i * 4;
        p[0] = 0, p[1] = 0, p[2] = 200, p[3] = 255; // opaque red, premultiplied
    }
    blendImage(device, Rect{0, 0, 4, 4}, image, Point{-1, -1}, 255, true);
    EXPECT_EQ(inspect::pixel(device, 0, 0), kBlack);
    EXPECT_EQ(inspect::pixel(device, 1, 1), 0xFFC80000u);
    EXPECT_EQ(inspect::pixel(device, 2, 2), 0xFFC80000u);
    EXPECT_EQ(inspect::pixel(device, 3, 3), kBlack);
    destroyImage(image);
}
