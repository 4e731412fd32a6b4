#include "engine/band_usability.h"

#include <cmath>
#include <initializer_list>

namespace {
// The largest gain a band may have and still be filtered: 60 dB, far above the 24 dB that the
// parameter ranges allow, and low enough that ten such bands cannot overflow a float.
constexpr double kMaxSquaredGain = 1.0e6;

// A second-order polynomial p0 + p1 z^-1 + p2 z^-2 on the unit circle at angle t equals
// e^-jt ((p0 + p2) cos t + p1 + j (p0 - p2) sin t). Written this way the narrow bands near
// 0 Hz, where both parts nearly cancel, keep their precision.
double squaredMagnitude(double real, double difference, double cosine) {
    const double sineSquared = std::fmax(0.0, 1.0 - cosine * cosine);
    return real * real + difference * difference * sineSquared;
}
} // namespace

bool isUsableBand(const EqBand& band) {
    const float coefficients[] = {band.a0, band.a1, band.a2, band.b0, band.b1, band.b2};
    for (float c : coefficients)
        if (!std::isfinite(c)) return false;
    if (band.a0 == 0.0f) return false;
    const double a0 = band.a0;
    const double a1 = band.a1 / a0, a2 = band.a2 / a0;
    // The stability triangle of the denominator 1 + a1 z^-1 + a2 z^-2.
    if (!(std::fabs(a2) < 1.0 && std::fabs(a1) < 1.0 + a2)) return false;
    const double b0 = band.b0 / a0, b1 = band.b1 / a0, b2 = band.b2 / a0;
    const double oneMinusA2 = (double(band.a0) - double(band.a2)) / a0; // exact difference

    // The gain where it can peak: at 0 Hz, at the Nyquist frequency, and where the
    // denominator is smallest on the unit circle.
    for (double cosine : {1.0, -1.0}) {
        const double denominator = squaredMagnitude((1.0 + a2) * cosine + a1, 0.0, cosine);
        const double numerator = squaredMagnitude((b0 + b2) * cosine + b1, 0.0, cosine);
        if (!(numerator <= kMaxSquaredGain * denominator)) return false;
    }
    const double peak = -a1 * (1.0 + a2) / (4.0 * a2);
    if (a2 > 0.0 && std::fabs(peak) < 1.0) {
        // At that angle the real part of the denominator is -a1 (1 - a2)^2 / (4 a2).
        const double real = -a1 * oneMinusA2 * oneMinusA2 / (4.0 * a2);
        const double denominator = squaredMagnitude(real, oneMinusA2, peak);
        const double numerator = squaredMagnitude((b0 + b2) * peak + b1, b0 - b2, peak);
        if (!(numerator <= kMaxSquaredGain * denominator)) return false;
    }
    return true;
}
