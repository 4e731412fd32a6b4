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

    void process(EffectInstance& effect, float* interleaved, int32_t frames) {
        split(interleaved, frames);
        effect.process(left.data(), right.data(), frames);
        join(interleaved, frames);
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
} // namespace

void processAudio(EffectInstance& effect, AudioReader& reader, AudioWriter& writer,
                  int32_t blockSize, ProgressBar& progress) {
    // Files are read and written in runs of whole blocks of at least kFramesPerRead frames:
    // each libsndfile call has a cost of its own, which small blocks would multiply.
    const int64_t framesPerRead = (kFramesPerRead + blockSize - 1) / blockSize * int64_t(blockSize);
    const int channels = reader.format().channels;
    std::vector<float> frames(size_t(framesPerRead) * channels);
    ChannelBuffers buffers(channels, blockSize);
    int64_t done = 0;
    for (;;) {
        const int64_t count = reader.read(frames.data(), framesPerRead);
        if (count == 0) break;
        // The effect gets blocks of the size asked for, whatever the size of the reads.
        for (int64_t offset = 0; offset < count; offset += blockSize) {
            const int32_t block = int32_t(std::min<int64_t>(blockSize, count - offset));
            buffers.process(effect, frames.data() + offset * channels, block);
        }
        writer.write(frames.data(), count);
        done += count;
        progress.update(done);
    }
    if (done != reader.format().frames)
        throw HostError("the input ended after " + std::to_string(done) + " of " +
                        std::to_string(reader.format().frames) + " frames");
    progress.finish();
}
