// The plug-in's entry point: what a host calls after loading the library.
#pragma once

#include "host/effect_record.h"

#define TARVIC_EXPORT extern "C" __attribute__((visibility("default")))

// Asks the host for its version and, unless it answers 0, creates one effect and returns its
// record; null when nothing was created.
TARVIC_EXPORT EffectRecord* VSTPluginMain(HostCallback host);
