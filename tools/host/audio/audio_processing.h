// The work on each run of frames between reading and writing an audio file: splitting the
// file's interleaved frames into the effect's channel buffers, processing them block by block,
// joining them again, and writing on the file's page boundaries.
#pragma once

#include <cstdint>

#include "tools/host/audio/audio_files.h"
#include "tools/host/audio/run_memory.h"
#include "tools/host/plugin/effect_instance.h"

// A run of frames as the effect takes them: one buffer per channel, taken from `memory`, which
// must outlive the run. Mono input runs through the left channel with the right fed the same
// samples, and only the left comes out.
struct ChannelFrames {
    ChannelFrames(int channels, int64_t capacity, RunMemory& memory)
        : channels(channels), left(memory.take(size_t(capacity))),
          right(memory.take(size_t(capacity))) {}

    // Takes `count` interleaved frames; then `frames` is count.
    void split(const float* interleaved, int64_t count);
    // Processes the frames in blocks of the size asked for, whatever the size of the run.
    void process(EffectInstance& effect, int32_t blockSize);
    // Gives the frames back interleaved.
    void join(float* interleaved) const;

    int channels;
    int64_t frames = 0;
    float* left;
    float* right;
};

// Writes the first `ready` of the interleaved frames up to the last of the file's page
// boundaries among them (all of them at the end of the input) and moves the rest to the front,
// where they lead the next write; returns how many were held back.
int64_t writeUpToPage(AudioWriter& writer, float* frames, int channels, int64_t ready, bool atEnd);
