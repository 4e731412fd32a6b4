#include "engine/cascade.h"

#include <cmath>

bool isSoundBand(const EqBand& band) {
    const float coefficients[] = {band.a0, band.a1, band.a2, band.b0, band.b1, band.b2};
    for (float c : coefficients)
        if (!std::isfinite(c)) return false;
    if (band.a0 == 0.0f) return false;
    const double a1 = double(band.a1) / band.a0, a2 = double(band.a2) / band.a0;
    // The stability triangle of a second-order denominator 1 + a1 z^-1 + a2 z^-2.
    if (!(std::fabs(a2) < 1.0 && std::fabs(a1) < 1.0 + a2)) return false;
    // A bound far above any band the parameter ranges allow (about 17), far below overflow.
    constexpr double kMaxNumerator = 65536.0;
    const double scale = std::fabs(double(band.a0)) * kMaxNumerator;
    return std::fabs(double(band.b0)) <= scale && std::fabs(double(band.b1)) <= scale &&
           std::fabs(double(band.b2)) <= scale;
}

void processCascade(EqBand* bands, float* left, float* right, int32_t frames) {
    for (int b = 0; b < kBandCount; ++b) {
        EqBand& band = bands[b];
        if (!isSoundBand(band)) continue;
        filterChannel(band, band.left, left, frames);
        filterChannel(band, band.right, right, frames);
    }
}
