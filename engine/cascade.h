// The ten bands of a program run in series over a stereo block.
#pragma once

#include <cstdint>

#include "engine/band_soundness.h"
#include "engine/eq_band.h"
#include "engine/tarvic_program.h"

// Filters both channels in place through bands[0] to bands[kBandCount - 1], band by band.
// A band that is not sound passes its input unchanged and keeps its history.
void processCascade(EqBand* bands, float* left, float* right, int32_t frames);
