// Renders a small scene through the whole drawing path (a container with a background picture,
// an alpha-blended child, a filled and outlined rectangle and centred text) and compares it
// with the committed reference picture golden/scene.png. On a difference it saves the rendered
// and the difference pictures next to the test binary. TARVIC_UPDATE_GOLDEN=1 rewrites the
// reference after an intended change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/toolkit/test_pictures.h"
#include "toolkit/graphics/offscreen_context.h"
#include "toolkit/views/view_container.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr int32_t kWidth = 120, kHeight = 80;

// Packs red 60 + x, green 70 + y, blue 150 - y and alpha 0xFF into each pixel, row by row. Red
// runs 60..179 across, green 70..149 and blue 150..71 down, all within a byte.
std::vector<uint32_t> gradient() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(uint32_t(60 + x) << 24 | uint32_t(70 + y) << 16 |
                             uint32_t(150 - y) << 8 | 0xFF);
    return pixels;
}

// A soft-edged orange disc.
std::vector<uint32_t> disc(int size) {
    std::vector<uint32_t> pixels;
    // For size 24 the centre is 11.5 and the radius 11, so every pixel in the outer rows and
    // columns is at least 11.5 away and gets no cover.
    const double centre = (size - 1) / 2.0, radius = size / 2.0 - 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x - centre, y - centre);
            // Anti-aliased edge: cover is 1 up to half a pixel inside the radius and falls to 0
            // half a pixel outside it. It becomes the alpha in the low byte.
            const double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
            pixels.push_back(0xF0802000u | uint32_t(cover * 255));
        }
    }
    return pixels;
}

// Draws its picture at alpha 160 over whatever lies below it, and holds a reference to the picture
// for its whole life.
class BlendedView : public CView {
  public:
    BlendedView(const CRect& size, CBitmap* picture) : CView(size), picture(picture) {
        picture->retain();
    }
    ~BlendedView() override { picture->release(); }
    void draw(CDrawContext* context) override {
        picture->drawAlphaBlend(context, size, CPoint(0, 0), 160);
        // The view clears its dirty flag after drawing, as the display tests expect of a drawn
        // view.
        setDirty(false);
    }

  private:
    CBitmap* picture;
};

class BoxView : public CView {
  public:
    using CView::CView;
    void draw(CDrawContext* context) override {
        context->setFillColor(CColor{40, 90, 160, 255});
        context->fillRect(size);
        context->setFrameColor(colorWhite);
        context->drawRect(size);
        setDirty(false);
    }
};

class LabelView : public CView {
  public:
    using CView::CView;
    void draw(CDrawContext* context) override {
        context->setFont(kFontNormal);
        context->setFontColor(colorWhite);
        context->drawString("Tarvic 10", size, false, kAlignCenter);
        setDirty(false);
    }
};

} // namespace

TEST(GoldenScene, MatchesTheReferencePicture) {
    platform::headless::reset();
    // Registers both test pictures as PNG resources under ids 5000 and 5001, so the bitmaps below
    // can load them by id.
    addPngResource(5000, rgbaPng(kWidth, kHeight, gradient()));
    addPngResource(5001, rgbaPng(24, 24, disc(24)));
    auto* background = new CBitmap(5000);
    auto* dot = new CBitmap(5001);

    auto* scene = new CViewContainer(CRect(0, 0, kWidth, kHeight));
    scene->setBackground(background);
    scene->addView(new BoxView(CRect(8, 8, 60, 40)));
    // The disc's rectangle (44, 24)-(68, 48) overlaps the box's lower right corner (8, 8)-(60,
    // 40), so the picture covers alpha blending over a drawn view.
    scene->addView(new BlendedView(CRect(44, 24, 68, 48), dot));
    scene->addView(new LabelView(CRect(0, 50, kWidth, 76)));
    // The test's own references can go once the scene holds the pictures; BlendedView retains its
    // picture in its constructor.
    background->release();
    dot->release();

    // Cleared to black before drawing; the scene's background then covers the whole 120 x 80 area.
    auto* rendered = new COffscreenContext(nullptr, kWidth, kHeight, colorBlack);
    scene->draw(rendered);
    // The scene can go once it is drawn, because the pixels live in the offscreen device.
    scene->release();

    const std::string reference = std::string(TARVIC_GOLDEN_DIR) + "/scene.png";
    const std::string actualPath = std::string(TARVIC_TEST_OUTPUT_DIR) + "/scene_actual.png";
    const std::string diffPath = std::string(TARVIC_TEST_OUTPUT_DIR) + "/scene_diff.png";
    platform::Device* device = rendered->getSystemContext();
    if (std::getenv("TARVIC_UPDATE_GOLDEN")) {
        ASSERT_TRUE(platform::inspect::writePng(device, reference));
    }

    platform::Device* expected = platform::inspect::readPng(reference);
    ASSERT_NE(expected, nullptr) << "no reference picture at " << reference
                                 << "; run with TARVIC_UPDATE_GOLDEN=1 to create it";
    // The sizes must match before writeDifference compares pixel by pixel.
    ASSERT_EQ(platform::inspect::width(expected), kWidth) << reference << " has another size";
    ASSERT_EQ(platform::inspect::height(expected), kHeight) << reference << " has another size";
    const int32_t differing = platform::inspect::writeDifference(device, expected, 2, diffPath);
    if (differing != 0) platform::inspect::writePng(device, actualPath);
    EXPECT_EQ(differing, 0) << differing << " pixels differ from " << reference
                            << " by more than 2 in a channel; rendered: " << actualPath
                            << ", differences in red: " << diffPath;
    platform::destroyMemoryDevice(expected);
    // Released only after the last use of its device.
    rendered->release();
    platform::headless::reset();
}
