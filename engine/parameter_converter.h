// The thirty parameters: their layout over the ten bands, and for each kind its block of
// indices, plain range, unit, name and text. Everything the effect, the editor and the tool know
// of a kind of parameter is read from kParameterKinds.
#pragma once

#include <cstdint>

#include "engine/eq_band.h"
#include "engine/tarvic_program.h"

constexpr int32_t kParameterCount = 30;

enum class ParameterKind { Gain, Q, Frequency };
constexpr int32_t kParameterKindCount = 3;

struct ParameterKindInfo {
    ParameterKind kind;
    int32_t firstIndex; // of its block of kBandCount indices, band by band
    float minimum;      // the plain range that normalised 0 and 1 stand for
    float maximum;
    const char* unit;       // "dB"
    const char* nameFormat; // of the band's number from 1: "Gain %d"
    int32_t textDecimals;   // digits after the point in the parameter's text
    float EqBand::*setting; // the band's field the parameter sets
};

constexpr ParameterKindInfo kParameterKinds[kParameterKindCount] = {
    {ParameterKind::Gain, 0, -36.0f, 24.0f, "dB", "Gain %d", 0, &EqBand::gain},
    {ParameterKind::Q, 10, 0.5f, 20.0f, "", "Q Factor %d", 2, &EqBand::q},
    {ParameterKind::Frequency, 20, 20.0f, 20000.0f, "Hz", "Centre Frequency %d", 0,
     &EqBand::frequency},
};

// Whether a table of kinds is laid out as the index arithmetic needs: row k is kind k, and its
// block starts at k * kBandCount, so the blocks follow each other and fill the thirty indices.
constexpr bool kindBlocksMatch(const ParameterKindInfo (&kinds)[kParameterKindCount]) {
    for (int32_t k = 0; k < kParameterKindCount; ++k) {
        if (static_cast<int32_t>(kinds[k].kind) != k) return false;
        if (kinds[k].firstIndex != k * kBandCount) return false;
    }
    return kParameterKindCount * kBandCount == kParameterCount;
}
static_assert(kindBlocksMatch(kParameterKinds), "the kinds' order and their index blocks differ");

constexpr const ParameterKindInfo& infoOf(ParameterKind kind) {
    return kParameterKinds[static_cast<int32_t>(kind)];
}

// Decided by thresholds, so any index below the Q block, negative ones included, is a gain.
constexpr ParameterKind kindOf(int32_t index) {
    for (int32_t k = kParameterKindCount - 1; k > 0; --k)
        if (index >= kParameterKinds[k].firstIndex) return kParameterKinds[k].kind;
    return kParameterKinds[0].kind;
}

constexpr int32_t bandOf(int32_t index) {
    return index - infoOf(kindOf(index)).firstIndex;
}

constexpr int32_t indexOf(int32_t band, ParameterKind kind) {
    return infoOf(kind).firstIndex + band;
}

constexpr bool isParameterIndex(int32_t index) {
    return index >= 0 && index < kParameterCount;
}

class ParameterConverter {
  public:
    virtual ~ParameterConverter() = default;
    virtual void getRange(int32_t index, float& minimum, float& maximum) const = 0;
};

class TarvicConverter : public ParameterConverter {
  public:
    void getRange(int32_t index, float& minimum, float& maximum) const override;
};

// Linear mappings between normalised (0 to 1) and plain values; nothing is clamped.
float toPlain(const ParameterConverter& converter, int32_t index, float normalised);
float toNormalised(const ParameterConverter& converter, int32_t index, float plain);
