#include "tools/host/audio_processing.h"

#include <algorithm>
#include <vector>

#include "tools/host/host_error.h"

namespace {
constexpr int64_t kFramesPerRead = 16384;

// The effect takes one buffer per channel; files hold frames interleaved.
class ChannelBuffers {
  public:
    ChannelBuffers(int channels, int64_t frames)
        : channels(channels), interleaved(size_t(frames) * channels), left(frames), right(frames) {}

    float* frames() { return interleaved.data(); }

    // Mono feeds both inputs the same samples and keeps the left output. Stereo and mono each
    // have their own loop with a constant stride, which the compiler turns into vector code.
    void split(int64_t count) {
        const float* in = interleaved.data();
        float* l = left.data();
        float* r = right.data();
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

    void join(int64_t count) {
        float* out = interleaved.data();
        const float* l = left.data();
        const float* r = right.data();
        if (channels == 2) {
            for (int64_t i = 0; i < count; ++i) {
                out[2 * i] = l[i];
                out[2 * i + 1] = r[i];
            }
        } else {
            std::copy(l, l + count, out);
        }
    }

    // The effect gets the blocks of the size asked for, whatever the size of the reads.
    void process(EffectInstance& effect, int64_t count, int32_t blockSize) {
        for (int64_t done = 0; done < count; done += blockSize) {
            const int32_t frames = int32_t(std::min<int64_t>(blockSize, count - done));
            effect.process(left.data() + done, right.data() + done, frames);
        }
    }

  private:
    int channels;
    std::vector<float> interleaved;
    std::vector<float> left;
    std::vector<float> right;
};
} // namespace

void processAudio(EffectInstance& effect, AudioReader& reader, AudioWriter& writer,
                  int32_t blockSize, ProgressBar& progress) {
    // Files are read and written in runs of whole blocks of at least kFramesPerRead frames:
    // each libsndfile call has a cost of its own, which small blocks would multiply.
    const int64_t framesPerRead = (kFramesPerRead + blockSize - 1) / blockSize * int64_t(blockSize);
    ChannelBuffers buffers(reader.format().channels, framesPerRead);
    int64_t done = 0;
    for (;;) {
        const int64_t count = reader.read(buffers.frames(), framesPerRead);
        if (count == 0) break;
        buffers.split(count);
        buffers.process(effect, count, blockSize);
        buffers.join(count);
        writer.write(buffers.frames(), count);
        done += count;
        progress.update(done);
    }
    if (done != reader.format().frames)
        throw HostError("the input ended after " + std::to_string(done) + " of " +
                        std::to_string(reader.format().frames) + " frames");
    progress.finish();
}
