// Where the editor's controls lie: every rectangle follows from the sizes of the pictures, so a
// picture that fails to load (0 by 0) moves the rows below it instead of leaving gaps.
#pragma once

#include <cstdint>

#include "engine/parameter_converter.h"
#include "toolkit/views/geometry.h"

struct PictureSizes {
    int32_t trackWidth; // gain slider track
    int32_t trackHeight;
    int32_t handleHeight; // gain slider handle
    int32_t knobHeight;   // knob face; knobs are square
};

class EditorLayout {
  public:
    explicit EditorLayout(const PictureSizes& sizes) : sizes(sizes) {}

    toolkit::CRect gainSlider(int32_t band) const;
    toolkit::CRect gainField(int32_t band) const;
    toolkit::CRect frequencyKnob(int32_t band) const;
    toolkit::CRect frequencyField(int32_t band) const;
    toolkit::CRect qKnob(int32_t band) const;
    toolkit::CRect qField(int32_t band) const;

    // The slider or knob, and the value field, of a parameter of `kind` in `band`.
    toolkit::CRect control(ParameterKind kind, int32_t band) const;
    toolkit::CRect field(ParameterKind kind, int32_t band) const;

    // Where the slider handle's travel starts and ends, in frame rows.
    int32_t sliderMinPosition() const;
    int32_t sliderMaxPosition() const;

  private:
    PictureSizes sizes;
};
