#include "tests/toolkit/control_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/toolkit/test_pictures.h"

namespace toolkit_tests {
namespace {

using Pixels = std::vector<uint32_t>;

// A dark track with a lighter groove down its middle and a tick every 20 rows.
Pixels track() {
    Pixels pixels;
    for (int y = 0; y < 261; ++y)
        for (int x = 0; x < 38; ++x) {
            const bool groove = x >= 17 && x <= 20 && y >= 20 && y <= 240;
            const bool tick = (y % 20 == 0) && (x < 6 || x > 31);
            pixels.push_back(groove ? 0x202020FFu : tick ? 0xC0C0C0FFu : 0x505860FFu);
        }
    return pixels;
}

// A light cap with a dark line across its middle and transparent corners.
Pixels sliderHandle() {
    Pixels pixels;
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 41; ++x) {
            const bool corner = (x < 2 || x > 38) && (y < 2 || y > 48);
            const bool line = y == 25;
            pixels.push_back(corner ? 0 : line ? 0x101010FFu : 0xD8D8D0FFu);
        }
    return pixels;
}

// A disc that fades out at its rim, so the knob's corners show what lies behind it.
Pixels disc(int width, int height, uint32_t rgb, bool soft) {
    Pixels pixels;
    const double centreX = (width - 1) / 2.0, centreY = (height - 1) / 2.0;
    const double radius = std::min(width, height) / 2.0 - 0.5;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double d = std::hypot(x - centreX, y - centreY);
            double cover = std::fmin(std::fmax(radius - d + 0.5, 0.0), 1.0);
            if (soft) cover *= 0.9;
            pixels.push_back(rgb << 8 | uint32_t(cover * 255));
        }
    return pixels;
}

} // namespace

void addControlPictures() {
    addPngResource(kTrackPicture, rgbaPng(38, 261, track()));
    addPngResource(kSliderHandlePicture, rgbaPng(41, 51, sliderHandle()));
    addPngResource(kKnobFacePicture, rgbaPng(55, 55, disc(55, 55, 0x3A4450, false)));
    addPngResource(kKnobHandlePicture, rgbaPng(23, 24, disc(23, 24, 0xF0A030, true)));
}

} // namespace toolkit_tests
