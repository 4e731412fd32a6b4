// Which bands may be filtered: settings far outside the parameter ranges can give coefficients
// that are not finite, poles on or outside the unit circle, or an absurd gain.
#pragma once

#include "engine/eq_band.h"

// True when the band's coefficients are finite, its poles lie strictly inside the unit circle
// and its gain stays within 60 dB: such a band turns finite input into finite output.
bool isUsableBand(const EqBand& band);
