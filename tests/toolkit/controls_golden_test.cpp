// Renders sliders and knobs at their minimum, middle and maximum, over a panel colour as the
// editor shows them (transparent sliders composed over what lies behind them, knobs with a
// handle picture, and one knob with the drawn line handle), and compares the picture with the
// committed reference golden/controls.png.
#include <gtest/gtest.h>

#include "tests/toolkit/control_pictures.h"
#include "tests/toolkit/golden_compare.h"
#include "tests/toolkit/test_pictures.h"
#include "toolkit/controls/knob.h"
#include "toolkit/controls/slider.h"
#include "toolkit/graphics/offscreen_context.h"
#include "toolkit/views/frame.h"

using namespace toolkit;
using namespace toolkit_tests;

TEST(ControlsGolden, SlidersAndKnobsAtThreeValues) {
    platform::headless::reset();
    addControlPictures();
    auto* track = new CBitmap(kTrackPicture);
    auto* sliderHandle = new CBitmap(kSliderHandlePicture);
    auto* face = new CBitmap(kKnobFacePicture);
    auto* knobHandle = new CBitmap(kKnobHandlePicture);

    auto* frame = new CFrame(CRect(0, 0, 300, 290), nullptr, nullptr);
    frame->setBackgroundColor(CColor{176, 180, 172, 255});
    const float values[] = {0.0f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        const int32_t left = 10 + 50 * i;
        auto* slider = new CVerticalSlider(CRect(left, 14, left + 38, 275), nullptr, i, 14,
                                           14 + 261 - 51 - 1, sliderHandle, track, CPoint(0, 0));
        slider->setHandleOffset(CPoint(-3, 1));
        slider->setTransparent(true);
        slider->setValue(values[i]);
        frame->addView(slider);

        auto* knob = new CKnob(CRect(170, 10 + 70 * i, 225, 65 + 70 * i), nullptr, 10 + i, face,
                               knobHandle, CPoint(0, 0));
        knob->setValue(values[i]);
        frame->addView(knob);
    }
    auto* lineKnob = new CKnob(CRect(235, 80, 290, 135), nullptr, 20, face, nullptr, CPoint(0, 0));
    lineKnob->setValue(0.3f);
    frame->addView(lineKnob);
    for (CBitmap* bitmap : {track, sliderHandle, face, knobHandle})
        bitmap->release();

    auto* rendered = new COffscreenContext(nullptr, 300, 290, colorBlack);
    frame->draw(rendered);
    expectMatchesGolden(rendered->getSystemContext(), "controls");
    rendered->release();
    delete frame;
    platform::headless::reset();
}
