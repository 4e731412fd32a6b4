// The ten bands of a program run in series over a stereo block.
#pragma once

#include <cstdint>

#include "engine/band_soundness.h"
#include "engine/eq_band.h"
#include "engine/tarvic_program.h"

// Bit b set: bands[b] is sound (isSoundBand).
using SoundBands = uint32_t;
constexpr SoundBands kAllBandsSound = (1u << kBandCount) - 1;

SoundBands soundBandsOf(const EqBand* bands);

// Filters both channels in place through bands[0] to bands[kBandCount - 1], band by band.
// A band that is not sound passes its input unchanged and keeps its history.
void processCascade(EqBand* bands, float* left, float* right, int32_t frames);

// The same for a caller that keeps the bands' soundness up to date as it designs them, which
// saves checking every band in every block; `sound` must equal soundBandsOf(bands).
void processCascade(EqBand* bands, SoundBands sound, float* left, float* right, int32_t frames);
