// Renders a parameter display in each of its styles over a striped picture and compares each
// with its committed reference picture golden/param_display_<style>.png: the box, outline,
// bevels, shadow, missing text and the transparent display that leaves the stripes showing.
#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/golden_compare.h"
#include "tests/toolkit/test_pictures.h"
#include "toolkit/controls/param_display.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr int32_t kWidth = 80, kHeight = 28;
constexpr int32_t kStripesPicture = 5100;

// Diagonal bands four pixels wide: x + y in 0..3 takes the second colour, 4..7 the first, and so
// on. Any area the display leaves undrawn therefore shows stripes.
std::vector<uint32_t> stripes() {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back((x + y) / 4 % 2 ? 0xD8D0C0FFu : 0xA8B8A0FFu);
    return pixels;
}

// Ignores the value, so every style shows the same fixed text.
void gainText(float, char* text) {
    std::snprintf(text, kDisplayTextSize, "-12 dB");
}

// The name serves as the test's suffix and as the reference file's suffix.
struct StyleCase {
    const char* name;
    int32_t style;
    bool transparent;
};

// Printed by name: the bytes of the record include its padding.
void PrintTo(const StyleCase& c, std::ostream* out) {
    *out << c.name;
}

class ParamDisplayGolden : public ::testing::TestWithParam<StyleCase> {};

TEST_P(ParamDisplayGolden, MatchesTheReferencePicture) {
    platform::headless::reset();
    addPngResource(kStripesPicture, rgbaPng(kWidth, kHeight, stripes()));
    auto* picture = new CBitmap(kStripesPicture);
    Canvas canvas(kWidth, kHeight);
    // The stripes go down first so the transparent and no-draw styles have something to leave
    // showing.
    picture->draw(&canvas.context(), CRect(0, 0, kWidth, kHeight));
    picture->release();

    // The box (6, 4)-(74, 24) leaves a margin of stripes on every side of the 80 x 28 canvas.
    auto* display = new CParamDisplay(CRect(6, 4, 74, 24));
    display->setValueToText(gainText);
    display->setFontColor(colorWhite);
    display->setBackColor(CColor{70, 90, 140, 255});
    display->setFrameColor(CColor{230, 200, 60, 255});
    // Each flag is ORed onto style 1, the default style, since setStyle(1) on a fresh display asks
    // for no redraw.
    display->setStyle(GetParam().style);
    display->setTransparent(GetParam().transparent);
    display->draw(&canvas.context());
    display->release();

    expectMatchesGolden(canvas.device(), std::string("param_display_") + GetParam().name);
    platform::headless::reset();
}

// Test names come from the lambda below, so each name must be unique and use only characters valid
// in a test name.
INSTANTIATE_TEST_SUITE_P(EachStyle, ParamDisplayGolden,
                         ::testing::Values(StyleCase{"normal", 1, false},
                                           StyleCase{"shadow", 1 | kStyleShadowText, false},
                                           StyleCase{"bevel_in", 1 | kStyleBevelIn, false},
                                           StyleCase{"bevel_out", 1 | kStyleBevelOut, false},
                                           StyleCase{"no_frame", 1 | kStyleNoFrame, false},
                                           StyleCase{"no_text", 1 | kStyleNoText, false},
                                           StyleCase{"no_draw", 1 | kStyleNoDraw, false},
                                           StyleCase{"transparent", 1, true}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
