#include "tools/host/audio_processing.h"

#include <vector>

#include "tools/host/host_error.h"

namespace {
// The effect takes one buffer per channel; files hold frames interleaved.
class ChannelBuffers {
  public:
    ChannelBuffers(int channels, int32_t blockSize)
        : channels(channels), interleaved(size_t(blockSize) * channels), left(blockSize),
          right(blockSize) {}

    float* frames() { return interleaved.data(); }

    void split(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            left[i] = interleaved[i * channels];
            right[i] = interleaved[i * channels + channels - 1];
        }
    }

    void join(int64_t count) {
        for (int64_t i = 0; i < count; ++i) {
            interleaved[i * channels] = left[i];
            if (channels == 2) interleaved[i * channels + 1] = right[i];
        }
    }

    void process(EffectInstance& effect, int64_t count) {
        effect.process(left.data(), right.data(), int32_t(count));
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
    ChannelBuffers buffers(reader.format().channels, blockSize);
    int64_t done = 0;
    for (;;) {
        const int64_t count = reader.read(buffers.frames(), blockSize);
        if (count == 0) break;
        buffers.split(count);
        buffers.process(effect, count);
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
