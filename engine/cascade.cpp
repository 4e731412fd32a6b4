#include "engine/cascade.h"

#include <cmath>

void processCascade(EqBand* bands, float* left, float* right, int32_t frames) {
    for (int b = 0; b < kBandCount; ++b) {
        EqBand& band = bands[b];
        if (!isSoundBand(band)) continue;
        filterChannel(band, band.left, left, frames);
        filterChannel(band, band.right, right, frames);
    }
}
