// The ten bands of a program run in series over a stereo block.
#pragma once

#include <cstdint>

#include "engine/band_usability.h"
#include "engine/eq_band.h"
#include "engine/tarvic_program.h"

// Bit b set: bands[b] is usable (isUsableBand).
using UsableBands = uint32_t;
constexpr UsableBands kAllBandsUsable = (1u << kBandCount) - 1;

UsableBands usableBandsOf(const EqBand* bands);

// Filters both channels in place through bands[0] to bands[kBandCount - 1], band by band.
// A band that is not usable passes its input unchanged and keeps its history.
void processCascade(EqBand* bands, float* left, float* right, int32_t frames);

// The same for a caller that keeps the bands' usability up to date as it designs them, which
// saves checking every band in every block; `usable` must equal usableBandsOf(bands). When
// `mirror` is not null, every band's history is written to mirror[b] too, for a caller that
// keeps a copy of the bands: cheaper than copying it afterwards.
void processCascade(EqBand* bands, UsableBands usable, float* left, float* right, int32_t frames,
                    EqBand* mirror = nullptr);

// A NaN or infinity that came in with the audio would stay in a band's history and silence
// every later block; finite input never leaves one there. Called after processCascade with the
// block it filtered, this clears the history of every band whose history is not finite. Such a
// value in a filtered band's history reaches the block's last output through every later band,
// as no arithmetic turns it finite again, so a finite last frame needs no look at the bands
// (the bands left out keep the clear history their design gave them).
// The history of `mirror`, when given, is cleared band for band with that of `bands`.
void clearNonFiniteHistory(EqBand* bands, const float* left, const float* right, int32_t frames,
                           EqBand* mirror = nullptr);
