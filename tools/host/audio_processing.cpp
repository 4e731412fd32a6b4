#include "tools/host/audio_processing.h"

#include <algorithm>
#include <vector>

#include "tools/host/host_error.h"

namespace {
constexpr int64_t kFramesPerRead = 16384;

// The effect takes one buffer per channel; files hold frames interleaved. Each block is split
// into the channel buffers, processed and joined back in place, so the channel buffers stay in
// the first-level cache and the interleaved frames are passed over once.
class ChannelBuffers {
  public:
    ChannelBuffers(int channels, int32_t blockSize)
        : channels(channels), left(size_t(blockSize)), right(size_t(blockSize)) {}

    // The effect gets blocks of the size asked for, whatever the size of the reads.
    void process(EffectInstance& effect, float* interleaved, int64_t frames, int32_t blockSize) {
        for (int64_t offset = 0; offset < frames; offset += blockSize) {
            const int32_t block = int32_t(std::min<int64_t>(blockSize, frames - offset));
            float* run = interleaved + offset * channels;
            split(run, block);
            effect.process(left.data(), right.data(), block);
            join(run, block);
        }
    }

  private:
    // Mono feeds both inputs the same samples and keeps the left output. Stereo and mono each
    // have their own loop with a constant stride, which the compiler turns into vector code.
    void split(const float* in, int32_t count) {
        float* l = left.data();
        float* r = right.data();
        if (channels == 2) {
            for (int32_t i = 0; i < count; ++i) {
                l[i] = in[2 * i];
                r[i] = in[2 * i + 1];
            }
        } else {
            std::copy(in, in + count, l);
            std::copy(in, in + count, r);
        }
    }

    void join(float* out, int32_t count) const {
        const float* l = left.data();
        const float* r = right.data();
        if (channels == 2) {
            for (int32_t i = 0; i < count; ++i) {
                out[2 * i] = l[i];
                out[2 * i + 1] = r[i];
            }
        } else {
            std::copy(l, l + count, out);
        }
    }

    int channels;
    std::vector<float> left;
    std::vector<float> right;
};

// Writes the first `ready` frames up to the last of the file's page boundaries among them (all
// of them at the end of the input) and moves the rest to the front, where they lead the next
// write; returns how many were held back.
int64_t writeUpToPage(AudioWriter& writer, std::vector<float>& frames, int channels, int64_t ready,
                      bool atEnd) {
    const int64_t written = atEnd ? ready : writer.framesEndingOnPage(ready);
    if (written == 0) return ready;
    writer.write(frames.data(), written);
    std::copy(frames.data() + written * channels, frames.data() + ready * channels, frames.data());
    return ready - written;
}
} // namespace

void processAudio(EffectInstance& effect, AudioReader& reader, AudioWriter& writer,
                  int32_t blockSize, ProgressBar& progress) {
    // Files are read in runs of whole blocks of at least kFramesPerRead frames: each libsndfile
    // call has a cost of its own, which small blocks would multiply.
    const int64_t framesPerRead = (kFramesPerRead + blockSize - 1) / blockSize * int64_t(blockSize);
    const int channels = reader.format().channels;
    std::vector<float> frames(size_t(framesPerRead + AudioWriter::kMostFramesHeld) * channels);
    ChannelBuffers buffers(channels, blockSize);
    int64_t held = 0;
    int64_t done = 0;
    for (bool atEnd = false; !atEnd;) {
        float* fresh = frames.data() + held * channels;
        const int64_t count = reader.read(fresh, framesPerRead);
        atEnd = count == 0;
        buffers.process(effect, fresh, count, blockSize);
        held = writeUpToPage(writer, frames, channels, held + count, atEnd);
        done += count;
        progress.update(done);
    }
    if (reader.format().lengthKnown && done != reader.format().frames)
        throw HostError("the input ended after " + std::to_string(done) + " of " +
                        std::to_string(reader.format().frames) + " frames");
    progress.finish();
}
