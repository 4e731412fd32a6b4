// Proves the slider with the editor's geometry (track 38 x 261 at row 140, handle 41 x 51
// offset by (-3, 1), travel 209): where the handle is drawn for a value, what free clicks,
// drags and Shift drags set and report, the Control+click reset, modifier clicks, clicks that
// must grab the handle itself, redraws inside the tracking loop, and the loop's end when the
// editor closes or goes away under it.
#include <cmath>
#include <limits>

#include "tests/toolkit/control_fixture.h"
#include "tests/toolkit/control_pictures.h"
#include "toolkit/controls/slider.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr int32_t kTop = 140, kLeft = 30;
// The dark line across the handle's middle row, as premultiplied storage rounds it.
constexpr uint32_t kHandleLine = 0xFF0F0F0Fu;
constexpr MouseButtons L = kButtonLeft, S = kModShift, C = kModControl;

// The value a free click or drag at frame row v sets (the handle's centre jumps there).
float valueAtRow(int32_t v) {
    return 1.0f - static_cast<float>(v - 165) / 209.0f;
}

class SliderTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        addControlPictures();
        auto* track = new CBitmap(kTrackPicture);
        auto* handle = new CBitmap(kSliderHandlePicture);
        slider = new CVerticalSlider(CRect(kLeft, kTop, kLeft + 38, kTop + 261), &listener, 2, kTop,
                                     kTop + 261 - 51 - 1, handle, track, CPoint(0, 0));
        track->release();
        handle->release();
        slider->setHandleOffset(CPoint(-3, 1));
        slider->setTransparent(true);
        slider->setValue(0.5f);
        add(slider);
    }

    uint32_t windowPixel(int32_t x, int32_t y) {
        return platform::inspect::pixel(
            platform::headless::windowPixels(platform::headless::lastCreatedWindow()), x, y);
    }
    // The frame row of the handle's middle line, found in the window's pixels.
    int32_t handleLineRow() {
        for (int32_t y = kTop; y < kTop + 261; ++y)
            if (windowPixel(kLeft + 30, y) == kHandleLine) return y;
        return -1;
    }

    CSlider* slider = nullptr;
};

} // namespace

TEST_F(SliderTest, HandleIsDrawnAtTheValuesPlaceAndAtAnEndForValuesBeyondIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int32_t handleTop; // control rows
    } cases[] = {
        {1.0f, 1},    {0.5f, 105},  {0.0f, 210}, {0.25f, 157}, // 1 + trunc(209 * 0.75)
        {1.5f, 1},    {-0.1f, 230}, // a little beyond the range: cut off at the track's end
        {-0.5f, 210},               // so far beyond that it would turn inside out: whole at the end
        {nan, 210},   {inf, 1},     {-inf, 210}, // not finite: at an end
    };
    for (const auto& c : cases) {
        slider->setValue(c.value);
        frame->idle();
        EXPECT_EQ(handleLineRow(), kTop + c.handleTop + 25) << c.value;
    }
}

TEST_F(SliderTest, GesturesSetAndReportTheValue) {
    struct Case {
        const char* what;
        float start;
        std::vector<Pass> passes; // the press, then what each pass of the loop reads
        float expected;
        Log log;
    };
    const float fine = valueAtRow(249) + (valueAtRow(228) - valueAtRow(249)) / 10.0f;
    const std::vector<Case> cases = {
        {"free click at the bottom end",
         0.5f,
         {{40, 374, L}, {40, 374, L}, {40, 374, 0}},
         0.0f,
         {"begin 2", "changed 2 0", "end 2"}},
        {"free click at the top end",
         0.5f,
         {{40, 165, L}, {40, 165, L}, {40, 165, 0}},
         1.0f,
         {"begin 2", "changed 2 1", "end 2"}},
        {"click on the handle's centre at value 1",
         1.0f,
         {{40, 166, L}, {40, 166, L}, {40, 166, 0}},
         1.0f - 1.0f / 209.0f,
         {"begin 2", "changed 2 0.9952153", "end 2"}},
        {"drag up past the travel",
         0.5f,
         {{40, 300, L}, {40, 300, L}, {40, 200, L}, {40, 20, L}, {40, 20, L}, {40, 20, 0}},
         1.0f,
         {"begin 2", "changed 2 0.354067", "changed 2 0.8325359", "changed 2 1", "end 2"}},
        {"drag down past the travel",
         0.5f,
         {{40, 200, L}, {40, 200, L}, {40, 430, L}, {40, 430, L}, {40, 430, 0}},
         0.0f,
         {"begin 2", "changed 2 0.8325359", "changed 2 0", "end 2"}},
        {"Shift pressed mid-drag slows the handle without a jump",
         0.5f,
         {{40, 249, L},
          {40, 249, L},
          {40, 249, L | S},
          {40, 228, L | S},
          {40, 228, L | S},
          {40, 228, 0}},
         fine,
         {"begin 2", "changed 2 0.5980861", "changed 2 0.608134", "end 2"}},
        {"Shift released: the handle goes back under the pointer",
         0.5f,
         {{40, 249, L},
          {40, 249, L},
          {40, 249, L | S},
          {40, 228, L | S},
          {40, 228, L | S},
          {40, 228, L},
          {40, 228, 0}},
         valueAtRow(228),
         {"begin 2", "changed 2 0.5980861", "changed 2 0.608134", "changed 2 0.6985646", "end 2"}},
        {"Control+click resets without a drag",
         0.9f,
         {{40, 374, L | C}, {40, 374, L}, {40, 374, 0}},
         0.5f,
         {"modifier 2 17", "begin 2", "changed 2 0.5", "end 2"}},
        {"Control+Shift+click is no reset",
         0.9f,
         {{40, 165, L | C | S}, {40, 165, L | C | S}, {40, 165, 0}},
         0.9f + (1.0f - 0.9f) / 10.0f,
         {"modifier 2 25", "begin 2", "changed 2 0.91", "end 2"}},
        {"a right click does nothing", 0.5f, {{40, 374, kButtonRight}, {40, 374, 0}}, 0.5f, {}},
    };
    for (const Case& c : cases) {
        slider->setValue(c.start);
        frame->idle();
        log.clear();
        gesture(c.passes);
        EXPECT_NEAR(slider->getValue(), c.expected, 1e-6f) << c.what;
        EXPECT_EQ(log, c.log) << c.what;
    }
}

TEST_F(SliderTest, AConsumedModifierClickEndsThePress) {
    listener.consumeModifierClicks = 1;
    gesture({{40, 374, L | C}, {40, 374, L}, {40, 374, 0}});
    EXPECT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(log, (Log{"modifier 2 17"}));
}

TEST_F(SliderTest, WithoutJumpOnClickOnlyTheHandleItselfStartsADrag) {
    slider->setJumpOnClick(false);
    // Value 0.5: handle columns 27..68 and rows 245..296 in the frame, edges inclusive.
    gesture({{68, 270, L}, {68, 270, L}, {68, 280, L}, {68, 280, L}, {68, 280, 0}});
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "begin 2");
    // The grab point keeps its place on the handle (25 rows below its top at row 245): 10 rows
    // down puts the handle's top at row 255.
    EXPECT_NEAR(slider->getValue(), 1.0f - 114.0f / 209.0f, 1e-6f);
    log.clear();
    gesture({{69, 270, L}, {69, 270, L}, {69, 280, 0}});
    EXPECT_TRUE(log.empty());
}

TEST_F(SliderTest, TheTrackingLoopRedrawsThroughTheIdlePump) {
    gesture({{40, 300, L}, {40, 300, L}, {40, 250, L}, {40, 200, L}, {40, 200, 0}});
    EXPECT_GE(editor.pumps, 3);
    EXPECT_GE(editor.redrawsInPump, 2);
    EXPECT_EQ(handleLineRow(), kTop + 1 + 85 + 25); // the last value drawn: row 250's
}

TEST_F(SliderTest, AValueChangeCopiesOnlyTheSlidersRectangleToTheWindow) {
    // Mark the whole window; an idle after a value change may overwrite the slider's
    // rectangle only.
    platform::Device* pixels =
        platform::headless::windowPixels(platform::headless::lastCreatedWindow());
    platform::Brush* green = platform::createSolidBrush(0x00FF00);
    platform::setClip(pixels, platform::Rect{0, 0, 400, 450});
    platform::fillRect(pixels, platform::Rect{0, 0, 400, 450}, green);
    platform::destroyBrush(green);
    slider->setValue(0.9f);
    frame->idle();
    EXPECT_EQ(windowPixel(kLeft - 1, kTop + 100), 0xFF00FF00u);
    EXPECT_EQ(windowPixel(kLeft + 38, kTop + 100), 0xFF00FF00u);
    EXPECT_EQ(windowPixel(kLeft + 10, kTop - 1), 0xFF00FF00u);
    EXPECT_EQ(windowPixel(300, 300), 0xFF00FF00u);
    EXPECT_NE(windowPixel(kLeft + 10, kTop + 100), 0xFF00FF00u);
    EXPECT_EQ(handleLineRow(), kTop + 1 + 20 + 25); // 1 + trunc(209 * 0.1)
}

TEST_F(SliderTest, TheLoopEndsWhenTheEditorClosesTheWindowMidDrag) {
    int passes = 0;
    editor.onPump = [&] {
        if (++passes == 2) frame->setOpenState(false); // the parent went away
    };
    gesture({{40, 300, L}, {40, 300, L}, {40, 250, L}, {40, 200, L}}); // never released
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(log.back(), "end 2"); // the gesture is still closed towards the host
}

TEST_F(SliderTest, TheLoopEndsSafelyWhenTheHostDestroysTheEditorMidDrag) {
    int passes = 0;
    editor.onPump = [&] {
        if (++passes == 2) {
            delete frame; // the host closed the editor from inside its idle answer
            frame = nullptr;
            editor.frame = nullptr;
        }
    };
    gesture({{40, 300, L}, {40, 300, L}, {40, 250, L}, {40, 200, L}}); // never released
    EXPECT_EQ(passes, 2);
    // No end of gesture into the gone frame: the editor ends the gestures it saw begin when it
    // closes (its own tests prove the pair the host hears).
    EXPECT_EQ(log.back(), "changed 2 0.354067");
}

// The press reaches the frame at the host's next idle; a click already over by then still
// moves the handle once, with the buttons it was made with.
TEST_F(SliderTest, AClickOverBeforeItsPressArrivesStillMovesTheHandle) {
    platform::headless::scriptInput({{platform::InputState{}, {100 + 40, 50 + 374}}});
    platform::Event press{platform::EventType::ButtonPress, {0, 0, 0, 0}, {40, 374}, 0, 0, nullptr};
    press.pressState.primaryButton = true;
    press.pressStateKnown = true;
    platform::headless::deliver(platform::headless::lastCreatedWindow(), press);
    EXPECT_EQ(slider->getValue(), 0.0f);
    EXPECT_EQ(log, (Log{"begin 2", "changed 2 0", "end 2"}));
}
