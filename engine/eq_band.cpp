#include "engine/eq_band.h"

#include <cmath>

namespace {
// The single-precision value nearest to 2 pi, written out so the design is reproducible.
constexpr double kTwoPi = 6.2831854820251465;

// Every rounding to single precision in the design is a deliberate point of the stored format:
// the results must match, bit for bit, what other builds of this effect stored in a chunk.
inline float single(double value) {
    return static_cast<float>(value);
}
} // namespace

void designBand(EqBand& band, float sampleRate) {
    const float t = single(double(band.gain) / 40.0);
    const float A = single(std::pow(10.0, double(t)));
    const float w0 = single(double(band.frequency) * kTwoPi / double(sampleRate));
    const float c = single(std::cos(double(w0)));
    const float s = single(std::sin(double(w0)));
    const float alpha = single(double(s) / (double(band.q) + double(band.q)));
    band.a0 = single(1.0 + double(alpha) / double(A));
    band.a2 = single(1.0 - double(alpha) / double(A));
    const float m = single(double(c) * -2.0);
    band.a1 = m;
    band.b1 = m;
    band.b0 = single(1.0 + double(alpha) * double(A));
    band.b2 = single(1.0 - double(alpha) * double(A));
    band.left = ChannelHistory{};
    band.right = ChannelHistory{};
}

void makePassThrough(EqBand& band) {
    band.a0 = 1.0f;
    band.b0 = 1.0f;
    band.a1 = band.a2 = band.b1 = band.b2 = 0.0f;
    band.left = ChannelHistory{};
    band.right = ChannelHistory{};
}

namespace {
bool isFinite(const ChannelHistory& h) {
    return std::isfinite(h.x) && std::isfinite(h.x1) && std::isfinite(h.x2) && std::isfinite(h.y) &&
           std::isfinite(h.y1) && std::isfinite(h.y2);
}
} // namespace

bool hasFiniteHistory(const EqBand& band) {
    return isFinite(band.left) && isFinite(band.right);
}

namespace {
// One output sample: the sum in this order in double, one division, one rounding to single.
inline float filterSample(const EqBand& band, ChannelHistory& h, float in) {
    h.x = in;
    const double sum = double(band.b1) * h.x1 + double(band.b0) * h.x + double(band.b2) * h.x2 -
                       double(band.a1) * h.y1 - double(band.a2) * h.y2;
    h.y = static_cast<float>(sum / double(band.a0));
    h.x2 = h.x1;
    h.x1 = h.x;
    h.y2 = h.y1;
    h.y1 = h.y;
    return h.y;
}
} // namespace

void filterStereo(EqBand& band, float* left, float* right, int32_t frames) {
    // The history in locals, so that stores to the samples cannot alias it.
    ChannelHistory l = band.left, r = band.right;
    for (int32_t i = 0; i < frames; ++i) {
        left[i] = filterSample(band, l, left[i]);
        right[i] = filterSample(band, r, right[i]);
    }
    band.left = l;
    band.right = r;
}
