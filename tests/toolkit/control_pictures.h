// Stand-ins for the editor's control pictures, at the editor's sizes, registered as resources:
// a slider track (38 x 261) and handle (41 x 51), a knob face (55 x 55) and handle (23 x 24).
// Made here rather than taken from the library, so the control tests do not change when the
// panel's artwork does.
#pragma once

#include "toolkit/graphics/bitmap.h"

namespace toolkit_tests {

constexpr int32_t kTrackPicture = 6001;
constexpr int32_t kSliderHandlePicture = 6002;
constexpr int32_t kKnobFacePicture = 6003;
constexpr int32_t kKnobHandlePicture = 6004;

// Registers the four pictures (after a headless reset, which forgets them).
void addControlPictures();

} // namespace toolkit_tests
