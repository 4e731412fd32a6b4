// Proves the knob with the editor's geometry (face 55 x 55, handle 23 x 24): its angle
// coefficients, value to point and point to value at the documented places, the handle drawn
// where the value says (also for values that are not finite or an empty range), circular and
// linear tracking with Alt's swap and Shift's fine steps, the crossing of the dead zone, the
// reset and the clicks that must do nothing.
#include <cmath>
#include <limits>

#include "tests/toolkit/control_fixture.h"
#include "tests/toolkit/control_pictures.h"
#include "toolkit/controls/knob.h"

using namespace toolkit;
using namespace toolkit_tests;

namespace {

constexpr int32_t kLeft = 200, kTop = 150;
constexpr MouseButtons L = kButtonLeft, S = kModShift, C = kModControl, A = kModAlt;

class KnobTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        addControlPictures();
        auto* face = new CBitmap(kKnobFacePicture);
        auto* handle = new CBitmap(kKnobHandlePicture);
        knob = new CKnob(CRect(kLeft, kTop, kLeft + 55, kTop + 55), &listener, 21, face, handle,
                         CPoint(0, 0));
        face->release();
        handle->release();
        add(knob);
    }
    // A pass at knob coordinates (h, v).
    static Pass at(int32_t h, int32_t v, MouseButtons buttons) {
        return Pass{kLeft + h, kTop + v, buttons};
    }

    CKnob* knob = nullptr;
};

} // namespace

TEST_F(KnobTest, AnglesOfAFreshKnob) {
    EXPECT_EQ(knob->getStartAngle(), 3.9269907f);
    EXPECT_EQ(knob->getRangeAngle(), -4.712389f);
    // The derived coefficients show through the value of the sweep's top.
    CPoint top(27, 0);
    EXPECT_EQ(knob->valueForPoint(top), 0.49614212f);
}

TEST_F(KnobTest, ValueAndPointBothWays) {
    const struct {
        float value;
        CPoint point;
    } forward[] = {
        {0.0f, {18, 37}}, {0.25f, {15, 22}}, {0.5f, {28, 14}}, {0.75f, {40, 22}}, {1.0f, {37, 37}}};
    for (const auto& c : forward) {
        knob->setValue(c.value);
        CPoint p;
        knob->pointForValue(p);
        EXPECT_EQ(p, c.point) << c.value;
    }
    const struct {
        CPoint point;
        float value;
    } backward[] = {{{27, 0}, 0.49614212f}, {{0, 27}, 0.17052454f}, {{55, 27}, 0.8294754f},
                    {{27, 55}, 0.0f},       {{20, 55}, 0.0f},       {{35, 55}, 1.0f}};
    for (const auto& c : backward) {
        CPoint p = c.point;
        EXPECT_EQ(knob->valueForPoint(p), c.value) << c.point.h << "," << c.point.v;
    }
}

TEST_F(KnobTest, ValuesThatAreNotFiniteAndEmptyRangesDrawAtAnEndOfTheSweep) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        CPoint point;
    } cases[] = {
        {std::numeric_limits<float>::quiet_NaN(), {18, 37}}, {inf, {37, 37}}, {-inf, {18, 37}}};
    for (const auto& c : cases) {
        knob->setValue(c.value);
        CPoint p;
        knob->pointForValue(p);
        EXPECT_EQ(p, c.point) << c.value;
        frame->idle(); // draws without touching memory it should not (the sanitizers watch)
    }
    knob->setMin(0.5f);
    knob->setMax(0.5f);
    knob->setStartAngle(knob->getStartAngle()); // recompute: the range is empty
    knob->setValue(0.5f);
    CPoint p;
    knob->pointForValue(p);
    EXPECT_EQ(p, CPoint(18, 37));
    gesture({at(50, 10, L), at(50, 10, L), at(10, 10, L), at(10, 10, 0)});
    EXPECT_EQ(knob->getValue(), 0.5f);
}

TEST_F(KnobTest, TheHandlePictureSitsOnTheValuesPoint) {
    knob->setValue(0.0f);
    frame->idle();
    // Value 0: the handle's top-left at (7, 25) of the knob, its centre (11, 12) orange.
    const uint32_t centre = platform::inspect::pixel(
        platform::headless::windowPixels(platform::headless::lastCreatedWindow()), kLeft + 7 + 11,
        kTop + 25 + 12);
    EXPECT_GT((centre >> 16) & 0xFF, 0xC0u) << std::hex << centre; // red
    EXPECT_LT(centre & 0xFF, 0x60u) << std::hex << centre;         // little blue
}

TEST_F(KnobTest, GesturesInBothModes) {
    struct Case {
        const char* what;
        int32_t knobMode;
        float start;
        std::vector<Pass> passes;
        float expected;
        std::vector<float> reported;
    };
    const float third = 100.0f / 300.0f;
    const std::vector<Case> cases = {
        {"circular: the value jumps to the angle under the pointer",
         0,
         0.1f,
         {at(27, 0, L), at(27, 0, L), at(27, 0, 0)},
         0.49614212f,
         {0.49614212f}},
        {"circular: across the dead zone the value holds at the end it left",
         0,
         0.9f,
         {at(55, 27, L), at(55, 27, L), at(35, 55, L), at(20, 55, L), at(0, 27, L), at(27, 0, L),
          at(55, 27, L), at(55, 27, L), at(55, 27, 0)},
         0.8294754f,
         {0.8294754f, 1.0f, 0.8294754f}},
        {"linear: 100 pixels right is half the range",
         2,
         0.2f,
         {at(27, 27, L), at(27, 27, L), at(127, 27, L), at(127, 27, L), at(127, 27, 0)},
         0.7f,
         {0.2f, 0.7f}},
        {"linear: up counts like right",
         2,
         0.2f,
         {at(27, 27, L), at(27, 27, L), at(77, -23, L), at(77, -23, L), at(77, -23, 0)},
         0.7f,
         {0.2f, 0.7f}},
        {"linear with Shift: 1.5 times the motion for the range",
         2,
         0.2f,
         {at(27, 27, L | S), at(27, 27, L | S), at(127, 27, L | S), at(127, 27, L | S),
          at(127, 27, 0)},
         0.2f + third,
         {0.2f, 0.2f + third}},
        {"linear: Shift pressed mid-drag does not jump",
         2,
         0.2f,
         {at(27, 27, L), at(27, 27, L), at(77, 27, L), at(77, 27, L | S), at(137, 27, L | S),
          at(137, 27, L | S), at(137, 27, 0)},
         0.45f + 60.0f / 300.0f,
         {0.2f, 0.45f, 0.45f + 60.0f / 300.0f}},
        {"linear: a click without motion changes nothing",
         2,
         0.3f,
         {at(10, 10, L), at(10, 10, L), at(10, 10, 0)},
         0.3f,
         {0.3f}},
        {"knob mode 2 with Alt is circular",
         2,
         0.1f,
         {at(27, 0, L | A), at(27, 0, L | A), at(27, 0, 0)},
         0.49614212f,
         {0.49614212f}},
        {"knob mode 0 with Alt is linear",
         0,
         0.1f,
         {at(27, 0, L | A), at(27, 0, L | A), at(127, 0, L | A), at(127, 0, L | A), at(127, 0, 0)},
         0.6f,
         {0.1f, 0.6f}},
    };
    // A gesture gives the knob the focus, which marks it for redrawing: linear mode reports
    // the unchanged value once at the first pass, then each change.
    for (const Case& c : cases) {
        toolkit::knobMouseMode = c.knobMode;
        knob->setValue(c.start);
        frame->setFocusView(nullptr); // a press takes the focus away, marking the knob dirty
        frame->idle();
        log.clear();
        listener.values.clear();
        gesture(c.passes);
        EXPECT_NEAR(knob->getValue(), c.expected, 2e-6f) << c.what;
        ASSERT_EQ(listener.values.size(), c.reported.size()) << c.what;
        for (size_t i = 0; i < c.reported.size(); ++i)
            EXPECT_NEAR(listener.values[i], c.reported[i], 2e-6f) << c.what << " #" << i;
        // A modifier held at the press is offered to the listener first.
        const bool modifierOffered = log.front().rfind("modifier 21", 0) == 0;
        EXPECT_EQ(modifierOffered, (c.passes.front().buttons & kModifierMask) != 0) << c.what;
        EXPECT_EQ(log.at(modifierOffered ? 1 : 0), "begin 21") << c.what;
        EXPECT_EQ(log.back(), "end 21") << c.what;
    }
}

TEST_F(KnobTest, ResetAndClicksThatDoNothing) {
    knob->setValue(0.8f);
    frame->idle();
    log.clear();
    gesture({at(27, 27, kButtonRight | C), at(27, 27, 0)}); // right click, even with a modifier
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(knob->getValue(), 0.8f);

    gesture({at(27, 27, L | C), at(27, 27, L), at(27, 27, 0)});
    EXPECT_EQ(log, (Log{"modifier 21 17", "begin 21", "changed 21 0.5", "end 21"}));
    EXPECT_EQ(knob->getValue(), 0.5f);
}

TEST_F(KnobTest, LineHandleWithItsShadowWhenThereIsNoHandlePicture) {
    knob->setHandleBitmap(nullptr);
    knob->setValue(0.5f); // straight up: the tip at (28, 14)
    frame->idle();
    platform::Device* pixels =
        platform::headless::windowPixels(platform::headless::lastCreatedWindow());
    // The shadow from the tip (27, 14) to the centre (26, 27); the handle one right, one up.
    EXPECT_EQ(platform::inspect::pixel(pixels, kLeft + 27, kTop + 14), 0xFF7F7F7Fu);
    EXPECT_EQ(platform::inspect::pixel(pixels, kLeft + 28, kTop + 13), 0xFFFFFFFFu);
}
