// Runs an audio file through the effect, block by block.
#pragma once

#include <cstdint>

#include "tools/host/audio_files.h"
#include "tools/host/effect_instance.h"
#include "tools/host/progress_bar.h"

// Mono input runs through the left channel with the right fed the same samples, and only
// the left comes out. Throws HostError when reading or writing fails.
void processAudio(EffectInstance& effect, AudioReader& reader, AudioWriter& writer,
                  int32_t blockSize, ProgressBar& progress);
