// The magnitude response of a program as the effect holds it: the coefficients of its ten
// bands, read out of the program chunk, each band
//   H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2),
// and the bands in series. A band acts only where the effect filters with it: the effect passes
// audio through a band whose coefficients are not finite, unstable or of a gain above 60 dB
// unchanged, and the curve does the same, by the effect's own rule (isUsableBand).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/eq_band.h"

class ResponseCurve {
  public:
    // Throws HostError when the chunk is not one program record.
    ResponseCurve(const std::vector<uint8_t>& programChunk, double sampleRate);

    double magnitudeDb(double frequency) const;
    const std::vector<EqBand>& bands() const { return programBands; }
    bool acts(size_t band) const { return bandActs[band]; }
    double sampleRate() const { return rate; }

  private:
    std::vector<EqBand> programBands;
    std::vector<bool> bandActs;
    double rate;
};
