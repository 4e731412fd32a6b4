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
