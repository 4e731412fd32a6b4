// Proves the off-screen context: cleared in every pixel, the clip of its construction, copies
// that honour the destination offset and the source offset, and which pen, brush and font its
// memory device holds after construction.
#include <gtest/gtest.h>

#include "tests/toolkit/test_pictures.h"
#include "toolkit/graphics/offscreen_context.h"

using namespace toolkit;
using namespace toolkit_tests;
namespace inspect = platform::inspect;

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

bool everyPixel(COffscreenContext* context, uint32_t colour) {
    for (int32_t y = 0; y < context->getHeight(); ++y)
        for (int32_t x = 0; x < context->getWidth(); ++x)
            if (inspect::pixel(context->getSystemContext(), x, y) != colour) return false;
    return true;
}

} // namespace

TEST(OffscreenContext, ClearsEveryPixelIncludingFirstRowAndColumn) {
    for (CColor background : {colorBlack, colorRed}) {
        auto* offscreen = new COffscreenContext(nullptr, 7, 5, background);
        EXPECT_TRUE(everyPixel(offscreen, background == colorBlack ? kOpaqueBlack : kRed));
        EXPECT_EQ(offscreen->getClipRect(), CRect(0, 0, 7, 5));
        offscreen->release();
    }
}

TEST(OffscreenContext, NegativeSizeGivesNormalisedClipAndNoPixels) {
    auto* offscreen = new COffscreenContext(nullptr, -10, 4, colorBlack);
    EXPECT_EQ(offscreen->getClipRect(), CRect(-10, 0, 0, 4));
    EXPECT_EQ(offscreen->getSystemContext(), nullptr);
    offscreen->fillRect(CRect(0, 0, 4, 4)); // reaches a device without pixels: nothing happens
    offscreen->release();
}

TEST(OffscreenContext, CopyFromAddsTheDestinationOffset) {
    auto* source = new COffscreenContext(nullptr, 10, 10, colorRed);
    Canvas target(30, 30);
    target.context().offset = CPoint(5, 5);
    source->copyFrom(&target.context(), CRect(0, 0, 10, 10), CPoint(0, 0));
    EXPECT_TRUE(target.filled(CRect(5, 5, 15, 15), kRed));
    EXPECT_EQ(target.inkBounds(kOpaqueBlack), CRect(5, 5, 15, 15));
    source->release();
}

TEST(OffscreenContext, CopyFromStartsAtTheSourceOffset) {
    auto* source = new COffscreenContext(nullptr, 10, 10, colorBlack);
    source->setFillColor(colorRed);
    source->fillRect(CRect(4, 4, 10, 10)); // red from (5, 5)
    Canvas target(20, 20);
    source->copyFrom(&target.context(), CRect(0, 0, 5, 5), CPoint(5, 5));
    EXPECT_TRUE(target.filled(CRect(0, 0, 5, 5), kRed));
    EXPECT_EQ(target.inkBounds(kOpaqueBlack), CRect(0, 0, 5, 5));
    source->release();
}

TEST(OffscreenContext, CopyBehindTakesWhatTheSourceShowsThere) {
    Canvas below(20, 20);
    below.context().setFillColor(colorRed);
    below.context().fillRect(CRect(9, 9, 20, 20)); // red from (10, 10)
    below.context().offset = CPoint(2, 2);
    auto* buffer = new COffscreenContext(nullptr, 6, 6, colorBlack);
    buffer->copyBehind(&below.context(), CRect(6, 6, 12, 12)); // device (8, 8) .. (14, 14)
    EXPECT_EQ(inspect::pixel(buffer->getSystemContext(), 1, 1), kOpaqueBlack);
    EXPECT_EQ(inspect::pixel(buffer->getSystemContext(), 2, 2), kRed);
    EXPECT_EQ(inspect::pixel(buffer->getSystemContext(), 5, 5), kRed);
    buffer->release();
}

TEST(OffscreenContext, DeviceHoldsOnlyWhatTheClearingChanged) {
    auto* black = new COffscreenContext(nullptr, 4, 4, colorBlack);
    platform::Device* device = black->getSystemContext();
    platform::Device* fresh = platform::createMemoryDevice(1, 1);

    // The pen changed from white to black and was selected; the brush stayed black, so the
    // device keeps its own brush; no font, text colour or modes were applied.
    EXPECT_EQ(inspect::penColour(platform::selectedPen(device)), 0x000000u);
    EXPECT_EQ(inspect::brushColour(platform::selectedBrush(device)),
              inspect::brushColour(platform::selectedBrush(fresh)));
    EXPECT_EQ(platform::selectedFont(device), platform::selectedFont(fresh));
    EXPECT_TRUE(inspect::opaqueBackground(device));
    EXPECT_FALSE(inspect::copyPenMode(device));

    black->setFont(kFontSystem, 0); // the stored font: nothing reaches the device
    EXPECT_EQ(platform::selectedFont(device), platform::selectedFont(fresh));
    black->setFont(kFontSmall, 0);
    EXPECT_EQ(inspect::fontFace(platform::selectedFont(device)), "Arial");
    EXPECT_EQ(inspect::fontPixelHeight(platform::selectedFont(device)), 11);

    auto* red = new COffscreenContext(nullptr, 4, 4, colorRed);
    EXPECT_EQ(inspect::brushColour(platform::selectedBrush(red->getSystemContext())), 0x0000FFu);
    red->release();
    black->release();
    platform::destroyMemoryDevice(fresh);
}
