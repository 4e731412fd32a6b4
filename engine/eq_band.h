// One band of the equaliser: settings, coefficients and the filter history of both channels.
// Its 84 bytes are part of the stored program format, so the field order is fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct ChannelHistory {
    float x;  // latest input
    float x1; // previous input
    float x2; // input before that
    float y;  // latest output
    float y1; // previous output
    float y2; // output before that
};

struct EqBand {
    float gain;      // dB at the centre frequency
    float q;         // quality factor
    float frequency; // centre frequency, Hz
    // Unnormalised direct-form-I coefficients: every output is divided by a0.
    float a0, a1, a2;
    float b0, b1, b2;
    ChannelHistory left;
    ChannelHistory right;
};

static_assert(sizeof(EqBand) == 84, "EqBand is part of the chunk format");
static_assert(std::is_trivially_copyable_v<EqBand>);
static_assert(offsetof(EqBand, a0) == 12 && offsetof(EqBand, b2) == 32);
static_assert(offsetof(EqBand, left) == 36 && offsetof(EqBand, right) == 60);

// Computes the six coefficients from gain, q and frequency at the given rate and clears the
// history of both channels.
void designBand(EqBand& band, float sampleRate);

// Makes the band an exact pass-through with a clear history (a0 = b0 = 1, the rest 0).
void makePassThrough(EqBand& band);

// The history of both channels, from one band to another.
inline void copyHistory(EqBand& to, const EqBand& from) {
    to.left = from.left;
    to.right = from.right;
}

// True when every history value of both channels is finite.
bool hasFiniteHistory(const EqBand& band);

// Filters both channels of a block in place through one band, the two channels of a sample
// together: their steps are independent, so the processor overlaps them.
void filterStereo(EqBand& band, float* left, float* right, int32_t frames);
