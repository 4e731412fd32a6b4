/*
 * Computes every control's rectangle from the picture sizes alone. Each band is a column shifted
 * right by a fixed spacing. Each row's top follows from the bottom of the row above it, in the
 * order gain slider, gain field, frequency knob, frequency field, Q knob, Q field. `control` and
 * `field` pick the row by parameter kind through tables of member-function pointers.
 */
#include "editor/editor_layout.h"

namespace {

// The horizontal offset per band index; for example, band 2's slider starts at 15 + 67 * 2 = 149.
constexpr int32_t kBandSpacing = 67;
constexpr int32_t kSliderLeft = 15;
constexpr int32_t kSliderTop = 140;
constexpr int32_t kGainFieldLeft = 10;
// The frequency and Q fields sit one pixel further left than the gain fields.
constexpr int32_t kKnobFieldLeft = 9;
constexpr int32_t kKnobLeft = 5;
constexpr int32_t kFieldHeight = 35;
constexpr int32_t kFieldWiderThanTrack = 10;
constexpr int32_t kGapAboveGainField = 5;
constexpr int32_t kGapAboveKnob = 25; // room for a section rule above each knob row
constexpr int32_t kGapAboveKnobField = 5;

// Turns a width and height into the toolkit's left, top, right and bottom corners.
toolkit::CRect box(int32_t left, int32_t top, int32_t width, int32_t height) {
    return toolkit::CRect(left, top, left + width, top + height);
}

} // namespace

toolkit::CRect EditorLayout::gainSlider(int32_t band) const {
    return box(kSliderLeft + kBandSpacing * band, kSliderTop, sizes.trackWidth, sizes.trackHeight);
}

toolkit::CRect EditorLayout::gainField(int32_t band) const {
    return box(kGainFieldLeft + kBandSpacing * band,
               kSliderTop + sizes.trackHeight + kGapAboveGainField,
               sizes.trackWidth + kFieldWiderThanTrack, kFieldHeight);
}

toolkit::CRect EditorLayout::frequencyKnob(int32_t band) const {
    // Chained to the gain field's bottom, so a taller slider track pushes this knob and every row
    // below it down.
    return box(kKnobLeft + kBandSpacing * band, gainField(band).bottom + kGapAboveKnob,
               sizes.knobHeight, sizes.knobHeight);
}

toolkit::CRect EditorLayout::frequencyField(int32_t band) const {
    return box(kKnobFieldLeft + kBandSpacing * band,
               frequencyKnob(band).bottom + kGapAboveKnobField,
               sizes.trackWidth + kFieldWiderThanTrack, kFieldHeight);
}

toolkit::CRect EditorLayout::qKnob(int32_t band) const {
    return box(kKnobLeft + kBandSpacing * band, frequencyField(band).bottom + kGapAboveKnob,
               sizes.knobHeight, sizes.knobHeight);
}

toolkit::CRect EditorLayout::qField(int32_t band) const {
    return box(kKnobFieldLeft + kBandSpacing * band, qKnob(band).bottom + kGapAboveKnobField,
               sizes.trackWidth + kFieldWiderThanTrack, kFieldHeight);
}

// In the order of the parameter kinds.
using Place = toolkit::CRect (EditorLayout::*)(int32_t) const;
// Indexed by `size_t(kind)`, so the entries must follow the ParameterKind order (gain, Q,
// frequency), not the on-screen order of the rows.
constexpr Place kControlPlaces[kParameterKindCount] = {
    &EditorLayout::gainSlider, &EditorLayout::qKnob, &EditorLayout::frequencyKnob};
constexpr Place kFieldPlaces[kParameterKindCount] = {
    &EditorLayout::gainField, &EditorLayout::qField, &EditorLayout::frequencyField};

toolkit::CRect EditorLayout::control(ParameterKind kind, int32_t band) const {
    return (this->*kControlPlaces[size_t(kind)])(band);
}

toolkit::CRect EditorLayout::field(ParameterKind kind, int32_t band) const {
    return (this->*kFieldPlaces[size_t(kind)])(band);
}

int32_t EditorLayout::sliderMinPosition() const {
    return kSliderTop;
}

// The handle's top row at the maximum: the track's last row less the handle's height.
int32_t EditorLayout::sliderMaxPosition() const {
    // With a track height of 200 and a handle height of 20, this gives 140 - 1 + 200 - 20 = 319.
    return kSliderTop - 1 + sizes.trackHeight - sizes.handleHeight;
}
