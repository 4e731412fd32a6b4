// What a host shows of an effect: identity, programs and parameters.
#pragma once

#include <ostream>

#include "tools/host/plugin/effect_instance.h"

void printEffectListing(EffectInstance& effect, std::ostream& out);
