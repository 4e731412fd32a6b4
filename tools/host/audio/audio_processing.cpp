/*
 * Carries out each run's steps: split deinterleaves file frames into the two channel buffers and
 * records the run's length, process feeds them to the effect block by block, join interleaves them
 * back, and writeUpToPage writes up to a page boundary, keeping the rest at the buffer's front for
 * the next call.
 */
#include "tools/host/audio/audio_processing.h"

#include <algorithm>

// Stereo and mono each have their own loop with a constant stride, which the compiler turns
// into vector code.
void ChannelFrames::split(const float* in, int64_t count) {
    frames = count;
    float* l = left;
    float* r = right;
    if (channels == 2) {
        for (int64_t i = 0; i < count; ++i) {
            l[i] = in[2 * i];
            r[i] = in[2 * i + 1];
        }
    } else {
        std::copy(in, in + count, l);
        std::copy(in, in + count, r);
    }
}

void ChannelFrames::process(EffectInstance& effect, int32_t blockSize) {
    for (int64_t offset = 0; offset < frames; offset += blockSize) {
        // The last block may be short: 1000 frames in blocks of 256 give 256, 256, 256 and then
        // 232.
        const int32_t block = int32_t(std::min<int64_t>(blockSize, frames - offset));
        effect.process(left + offset, right + offset, block);
    }
}

void ChannelFrames::join(float* out) const {
    const float* l = left;
    const float* r = right;
    if (channels == 2) {
        for (int64_t i = 0; i < frames; ++i) {
            out[2 * i] = l[i];
            out[2 * i + 1] = r[i];
        }
    } else {
        std::copy(l, l + frames, out);
    }
}

int64_t writeUpToPage(AudioWriter& writer, float* frames, int channels, int64_t ready, bool atEnd) {
    const int64_t written = atEnd ? ready : writer.framesEndingOnPage(ready);
    if (written == 0) return ready;
    writer.write(frames, written);
    std::copy(frames + written * channels, frames + ready * channels, frames);
    return ready - written;
}
