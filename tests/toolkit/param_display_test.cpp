// Proves the parameter display: the text it makes of its value (two decimals by default, the
// owner's functions first, always terminated, a text also for values that are not numbers),
// which setters ask for a redraw, and the drawing rules: the box, the bevel lines and where they
// lie, the shadow under the text, the clip to the box and back, and the background picture.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "tests/toolkit/test_pictures.h"
#include "toolkit/controls/param_display.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

// Canvas pixels read back as 0xAARRGGBB: grey 128, 128, 128 gives 0xFF808080, kBack gives
// 0xFF00A000 and kFrame (0, 0, 200) gives 0xFF0000C8.
constexpr uint32_t kCanvasGrey = 0xFF808080u;
constexpr CColor kBack{0, 160, 0, 255};
constexpr CColor kFrame{0, 0, 200, 255};
constexpr uint32_t kBackPixel = 0xFF00A000u;
constexpr uint32_t kFramePixel = 0xFF0000C8u;
constexpr uint32_t kWhitePixel = 0xFFFFFFFFu;

// A display whose text can be read without drawing it.
class ReadableDisplay : public CParamDisplay {
  public:
    using CParamDisplay::CParamDisplay;
    std::string text() {
        char buffer[kDisplayTextSize];
        // Prefilled with '?' so a result matches only if formatValue writes its own terminator
        // within the buffer.
        std::memset(buffer, '?', sizeof buffer);
        formatValue(buffer);
        return buffer;
    }
};

void greyCanvas(Canvas& canvas) {
    canvas.context().setFillColor(CColor{128, 128, 128, 255});
    // fillRect leaves out its rectangle's first row and column (the off-screen test fills from (4,
    // 4) to colour from (5, 5)), so starting at -1 reaches row and column 0.
    canvas.context().fillRect(CRect(-1, -1, 200, 200));
}

// Compares the top-left width x height pixels of both canvases.
bool samePixels(const Canvas& a, const Canvas& b, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// For example, 0.5 gives "half of 0.25" through %g.
void halfText(float value, char* text) {
    std::snprintf(text, kDisplayTextSize, "half of %g", static_cast<double>(value / 2));
}
void taggedText(float, char* text, void* data) {
    std::snprintf(text, kDisplayTextSize, "with %s", static_cast<const char*>(data));
}
void fillsEverything(float, char* text) {
    // Every byte, including the last, is 'x', so the display itself must put in the terminator:
    // the expected text is kDisplayTextSize - 1 'x's.
    std::memset(text, 'x', kDisplayTextSize); // no terminator anywhere
}

} // namespace

TEST(ParamDisplay, TextOfTheValue) {
    static char data[] = "data";
    struct Case {
        float value;
        ValueToTextFunction function;
        ValueToTextWithDataFunction withData;
        std::string expected;
    } cases[] = {
        {0.5f, nullptr, nullptr, "0.50"},
        {-3.14159f, nullptr, nullptr, "-3.14"},
        {1234.5f, nullptr, nullptr, "1234.50"},
        {std::numeric_limits<float>::quiet_NaN(), nullptr, nullptr, "nan"},
        {std::numeric_limits<float>::infinity(), nullptr, nullptr, "inf"},
        {-std::numeric_limits<float>::infinity(), nullptr, nullptr, "-inf"},
        {FLT_MAX, nullptr, nullptr, "340282346638528859811704183484516925440.00"},
        {0.5f, halfText, nullptr, "half of 0.25"},
        {0.5f, halfText, taggedText, "with data"}, // the function with a datum comes first
        {0.5f, fillsEverything, nullptr, std::string(kDisplayTextSize - 1, 'x')},
    };
    // Each case gets a fresh display, so a function set in one case cannot carry into the next.
    for (const Case& c : cases) {
        auto* display = new ReadableDisplay(CRect(0, 0, 60, 20));
        display->setValue(c.value);
        display->setValueToText(c.function);
        // The function with data is set only where the case gives one, so the other cases take the
        // plain function or the default format.
        if (c.withData) display->setValueToTextWithData(c.withData, data);
        EXPECT_EQ(display->text(), c.expected) << "value " << c.value;
        display->release();
    }
}

// By default: "%2.2f" of the value, centred, white "Arial" 12 px on a black box with a black
// outline.
TEST(ParamDisplay, DefaultLooksLikeTheBoxAndTextDrawnByHand) {
    Canvas drawn(80, 30), byHand(80, 30);
    greyCanvas(drawn);
    greyCanvas(byHand);
    const CRect box(10, 5, 70, 25);
    auto* display = new CParamDisplay(box);
    display->setValue(0.5f);
    display->draw(&drawn.context());
    display->release();

    CDrawContext& c = byHand.context();
    c.setFillColor(colorBlack);
    c.fillRect(box);
    c.setFrameColor(colorBlack);
    c.drawRect(box);
    c.setFont(kFontNormal);
    c.setFontColor(colorWhite);
    c.drawString("0.50", box, false, kAlignCenter);
    EXPECT_TRUE(samePixels(drawn, byHand, 80, 30));
    // On the grey canvas only the outline can blacken (10, 5), because the fill leaves out the
    // box's first row and column.
    EXPECT_EQ(drawn.pixel(10, 5), 0xFF000000u) << "the outline";
}

// The shadow copy goes first, one pixel right and down; the text is drawn over it.
TEST(ParamDisplay, ShadowIsDrawnFirstOffsetByOnePixel) {
    Canvas drawn(80, 30), byHand(80, 30);
    const CRect box(10, 5, 70, 25);
    auto* display = new CParamDisplay(box);
    display->setStyle(1 | kStyleShadowText);
    // Transparent, so no box is drawn and only the two text passes reach the canvas.
    display->setTransparent(true);
    display->setValue(0.25f);
    display->draw(&drawn.context());
    display->release();

    CDrawContext& c = byHand.context();
    c.setFont(kFontNormal);
    // Red is the default shadow colour: setShadowColor(colorRed) on a fresh display asks for no
    // redraw.
    c.setFontColor(colorRed);
    // This is the box moved one pixel right and one pixel down.
    c.drawString("0.25", CRect(11, 6, 71, 26), false, kAlignCenter);
    c.setFontColor(colorWhite);
    c.drawString("0.25", box, false, kAlignCenter);
    EXPECT_TRUE(samePixels(drawn, byHand, 80, 30));
}

TEST(ParamDisplay, NonFiniteValuesShowATextInTheBox) {
    for (float value : {std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity(), -FLT_MAX}) {
        Canvas canvas(100, 30);
        const CRect box(0, 0, 100, 30);
        auto* display = new CParamDisplay(box);
        display->setValue(value);
        display->draw(&canvas.context());
        display->release();
        // The default box is black and the text white, so an empty ink rectangle would mean no
        // text was drawn.
        EXPECT_NE(canvas.inkBounds(kOpaqueBlack), CRect()) << "value " << value;
    }
}

// Sunken: top and left in the back colour, bottom and right in the frame colour; raised the
// other way round. No outline either way: the top row stays as it was, and lines leave out their
// end pixel.
TEST(ParamDisplay, BevelLinesLieOnTheEdgesOfTheBox) {
    struct Case {
        int32_t style;
        uint32_t topLeft, bottomRight;
    } cases[] = {{kStyleBevelIn, kBackPixel, kFramePixel},
                 {kStyleBevelOut, kFramePixel, kBackPixel},
                 {kStyleBevelIn | kStyleBevelOut, kBackPixel, kFramePixel}};
    for (const Case& c : cases) {
        Canvas canvas(40, 30);
        greyCanvas(canvas);
        // Box (5, 5)-(25, 15): the bevels occupy x 5 and x 24 and y 6 and y 14, inside the box's
        // right and bottom edges.
        auto* display = new CParamDisplay(CRect(5, 5, 25, 15));
        display->setBackColor(kBack);
        display->setFrameColor(kFrame);
        display->setStyle(c.style | kStyleNoText);
        display->draw(&canvas.context());
        display->release();
        SCOPED_TRACE(c.style);
        EXPECT_TRUE(canvas.filled(CRect(5, 5, 26, 6), kCanvasGrey)) << "top row untouched";
        EXPECT_TRUE(canvas.filled(CRect(5, 7, 6, 15), c.topLeft)) << "left column";
        EXPECT_TRUE(canvas.filled(CRect(5, 6, 24, 7), c.topLeft)) << "second row";
        EXPECT_TRUE(canvas.filled(CRect(24, 6, 25, 14), c.bottomRight)) << "right column";
        EXPECT_TRUE(canvas.filled(CRect(6, 14, 25, 15), c.bottomRight)) << "bottom row";
        EXPECT_TRUE(canvas.filled(CRect(6, 7, 24, 14), kBackPixel)) << "inside";
        EXPECT_TRUE(canvas.filled(CRect(25, 5, 40, 30), kCanvasGrey)) << "nothing beyond";
    }
}

TEST(ParamDisplay, TextIsClippedToWhereTheBoxMeetsTheClipAndTheClipComesBack) {
    Canvas canvas(100, 40);
    CDrawContext& c = canvas.context();
    // The clip ends at x 30, inside the box that spans 20..60.
    c.setClipRect(CRect(0, 0, 30, 40));
    auto* display = new CParamDisplay(CRect(20, 10, 60, 30));
    display->setTransparent(true);
    display->setTextAlign(kAlignLeft);
    // Left aligned and long, so the text starts at the box's left edge and runs past the clip.
    display->setValue(88888888.0f);
    display->draw(&c);
    display->release();
    // The display must restore the caller's clip after narrowing it to the box.
    EXPECT_EQ(c.getClipRect(), CRect(0, 0, 30, 40));
    const CRect ink = canvas.inkBounds(kOpaqueBlack);
    ASSERT_NE(ink, CRect());
    // The ink stays where the box and the clip meet: x 20..30, y 10..30.
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 30);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.bottom, 30);
}

TEST(ParamDisplay, NoDrawDrawsNothingButIsCleanAfterwards) {
    Canvas canvas(40, 30);
    auto* display = new CParamDisplay(CRect(5, 5, 35, 25));
    display->setStyle(1 | kStyleNoDraw);
    display->setBackColor(kBack);
    // A new view starts dirty, so the check below shows that draw cleared it.
    ASSERT_TRUE(display->isDirty());
    display->draw(&canvas.context());
    EXPECT_FALSE(display->isDirty());
    display->release();
    // Nothing was drawn: the canvas is still all black.
    EXPECT_EQ(canvas.inkBounds(kOpaqueBlack), CRect());
}

// The picture's part from backOffset fills the box; a picture handed to drawText stands in for
// the view's own.
TEST(ParamDisplay, BackgroundPictureIsDrawnFromTheBackOffset) {
    // Reset first and last, around the two PNG resources this test registers.
    platform::headless::reset();
    std::vector<uint32_t> own, other;
    for (uint32_t y = 0; y < 20; ++y)
        for (uint32_t x = 0; x < 40; ++x) {
            own.push_back(x * 5 << 24 | y * 10 << 16 | 0x40FF);
            other.push_back(0x10 << 24 | x * 5 << 16 | y * 10 << 8 | 0xFF);
        }
    addPngResource(5200, rgbaPng(40, 20, own));
    addPngResource(5201, rgbaPng(40, 20, other));
    auto* picture = new CBitmap(5200);
    auto* standIn = new CBitmap(5201);
    auto* display = new CParamDisplay(CRect(10, 10, 30, 20));
    display->setBackground(picture);
    // Box pixel (10, 10) shows picture pixel (7, 3); the box's 20 x 10 pixels end at (26, 12),
    // inside the 40 x 20 picture.
    display->setBackOffset(CPoint(7, 3));
    display->setStyle(1 | kStyleNoText);

    Canvas withOwn(40, 30), withStandIn(40, 30);
    display->draw(&withOwn.context());
    display->drawText(&withStandIn.context(), nullptr, standIn);
    // Stored premultiplied: c x 255 >> 8.
    const auto stored = [](uint32_t r, uint32_t g, uint32_t b) {
        return 0xFF000000u | (r * 255 >> 8) << 16 | (g * 255 >> 8) << 8 | (b * 255 >> 8);
    };
    for (int32_t y = 10; y < 20; ++y) {
        for (int32_t x = 10; x < 30; ++x) {
            const uint32_t u = uint32_t(x - 10 + 7), v = uint32_t(y - 10 + 3);
            ASSERT_EQ(withOwn.pixel(x, y), stored(u * 5, v * 10, 0x40)) << x << "," << y;
            ASSERT_EQ(withStandIn.pixel(x, y), stored(0x10, u * 5, v * 10)) << x << "," << y;
        }
    }
    // Canvases start opaque black, so a pixel left of the box must still read black.
    EXPECT_EQ(withOwn.pixel(9, 15), kOpaqueBlack) << "nothing outside the box";
    display->release();
    picture->release();
    standIn->release();
    platform::headless::reset();
}

TEST(ParamDisplay, AppearanceSettersAskForARedrawOnlyWhenSomethingChanges) {
    using Change = std::function<void(CParamDisplay&)>;
    // Differs from white only in alpha, so the setter's comparison must include alpha.
    const CColor almostWhite{255, 255, 255, 254};
    // The "same" cases repeat the display's defaults: kFontNormal, white text, black back and
    // frame, red shadow, centred, style 1, face 0.
    struct Case {
        const char* what;
        Change change;
        bool dirty;
    } cases[] = {
        {"same font", [](CParamDisplay& d) { d.setFont(kFontNormal); }, false},
        {"other font", [](CParamDisplay& d) { d.setFont(kFontSmall); }, true},
        {"same font colour", [](CParamDisplay& d) { d.setFontColor(colorWhite); }, false},
        {"font colour, alpha only", [&](CParamDisplay& d) { d.setFontColor(almostWhite); }, true},
        {"same back colour", [](CParamDisplay& d) { d.setBackColor(colorBlack); }, false},
        {"other back colour", [](CParamDisplay& d) { d.setBackColor(kBack); }, true},
        {"same frame colour", [](CParamDisplay& d) { d.setFrameColor(colorBlack); }, false},
        {"other frame colour", [](CParamDisplay& d) { d.setFrameColor(kFrame); }, true},
        {"same shadow colour", [](CParamDisplay& d) { d.setShadowColor(colorRed); }, false},
        {"other shadow colour", [](CParamDisplay& d) { d.setShadowColor(kBack); }, true},
        {"same alignment", [](CParamDisplay& d) { d.setTextAlign(kAlignCenter); }, false},
        {"other alignment", [](CParamDisplay& d) { d.setTextAlign(kAlignRight); }, true},
        {"same style", [](CParamDisplay& d) { d.setStyle(1); }, false},
        {"other style", [](CParamDisplay& d) { d.setStyle(kStyleNoFrame); }, true},
        {"same face", [](CParamDisplay& d) { d.setFontFace(0); }, false},
        {"other face", [](CParamDisplay& d) { d.setFontFace(kFaceBold); }, true},
        {"text function", [](CParamDisplay& d) { d.setValueToText(halfText); }, false},
        {"text function with data",
         [](CParamDisplay& d) { d.setValueToTextWithData(taggedText, nullptr); }, false},
        {"spare field", [](CParamDisplay& d) { d.setSpareField(&d); }, false},
        {"opaque text", [](CParamDisplay& d) { d.setTextTransparent(false); }, false},
    };
    for (const Case& c : cases) {
        auto* display = new CParamDisplay(CRect(0, 0, 40, 20));
        // Cleared first so that only the change under test can mark the display dirty.
        display->setDirty(false);
        c.change(*display);
        EXPECT_EQ(display->isDirty(), c.dirty) << c.what;
        display->release();
    }
}
