// The editor's five pictures and where the editor places them.
#pragma once

#include <cairo.h>

namespace pictures {

constexpr int kPanelWidth = 673, kPanelHeight = 708;
constexpr int kTrackWidth = 38, kTrackHeight = 261;
constexpr int kHandleWidth = 41, kHandleHeight = 51;
constexpr int kKnobSize = 55;
constexpr int kKnobHandleWidth = 23, kKnobHandleHeight = 24;

// Editor layout: 67 pixels between bands.
constexpr int kBands = 10, kBandPitch = 67;
constexpr int kSliderLeft = 15, kSliderTop = 140;
constexpr int kGainFieldLeft = 10, kGainFieldTop = 406;
constexpr int kKnobLeft = 5, kFrequencyKnobTop = 466, kQKnobTop = 586;
constexpr int kFieldLeft = 9, kFrequencyFieldTop = 526, kQFieldTop = 646;
constexpr int kFieldWidth = kTrackWidth + 10, kFieldHeight = 35;
constexpr int kHandleOffsetX = -3;

// The slider maps -36 dB to the bottom of the handle's travel and +24 dB to the top; the
// handle's centre row for a gain, in frame coordinates.
double sliderCentreRow(double decibels);

cairo_surface_t* drawPanel();
cairo_surface_t* drawSliderTrack();
cairo_surface_t* drawSliderHandle();
cairo_surface_t* drawKnobFace();
cairo_surface_t* drawKnobHandle();
// The panel with every control picture at its place, as the editor shows it.
cairo_surface_t* drawPreview(cairo_surface_t* panel, cairo_surface_t* track,
                             cairo_surface_t* handle, cairo_surface_t* face,
                             cairo_surface_t* knobHandle);

} // namespace pictures
