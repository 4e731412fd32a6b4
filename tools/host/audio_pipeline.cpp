#include "tools/host/audio_pipeline.h"

#include <string>

#include "tools/host/host_error.h"

namespace {
// Files are read in runs of whole blocks of at least this many frames: each libsndfile call
// has a cost of its own, which small blocks would multiply, and so has each hand-over, which
// wakes a thread on another processor. Runs of 32768 frames (256 KB of stereo) took a minute of
// audio about a millisecond less than runs of 16384 on the development machine; the last run's
// write, which follows the effect's last block, grows by some 0.05 ms.
constexpr int64_t kFramesPerRead = 32768;
// One run being read, one processed, one written, and one ready to go on at each hand-over.
constexpr int kRuns = 4;
} // namespace

void AudioPipeline::Queue::add(ChannelFrames* frames) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        runs.push_back(frames);
    }
    added.notify_one();
}

ChannelFrames* AudioPipeline::Queue::take() {
    std::unique_lock<std::mutex> lock(mutex);
    added.wait(lock, [this] { return stopped || !runs.empty(); });
    if (stopped) return nullptr;
    ChannelFrames* frames = runs.front();
    runs.pop_front();
    return frames;
}

void AudioPipeline::Queue::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopped = true;
    }
    added.notify_all();
}

AudioPipeline::AudioPipeline(AudioReader& reader, int32_t blockSize, PipelineTaps taps)
    : reader(reader), blockSize(blockSize), channels(reader.format().channels),
      framesPerRun((kFramesPerRead + blockSize - 1) / blockSize * int64_t(blockSize)), taps(taps),
      effectProcessor(currentProcessor()) {
    reading.start([this] { readAll(); }, effectProcessor);
}

AudioPipeline::~AudioPipeline() {
    stopAll();
    joinAll();
}

void AudioPipeline::run(EffectInstance& effect, AudioWriter& writer, ProgressBar& progress) {
    run(effect, writer, [&progress](int64_t done) { progress.update(done); });
    progress.finish();
}

void AudioPipeline::run(EffectInstance& effect, AudioWriter& writer, const Progress& progress) {
    keepHelpersOffThisProcessor();
    writing.start([this, &writer] { writeAll(writer); }, effectProcessor);
    int64_t done = 0;
    // Whatever happens here, the writer thread stops before `writer` can go.
    try {
        for (ChannelFrames* frames; (frames = read.take());) {
            frames->process(effect, blockSize);
            done += frames->frames;
            progress(done);
            const bool atEnd = frames->frames == 0;
            processed.add(frames);
            if (atEnd) break;
            keepHelpersOffThisProcessor();
        }
    } catch (...) {
        fail(std::current_exception());
    }
    joinAll();
    if (failure) std::rethrow_exception(failure);
    if (reader.format().lengthKnown && done != reader.format().frames)
        throw HostError("the input ended after " + std::to_string(done) + " of " +
                        std::to_string(reader.format().frames) + " frames");
}

void AudioPipeline::readAll() {
    try {
        // The runs are made here rather than by the caller, which meanwhile loads the plug-in.
        for (int i = 0; i < kRuns; ++i) {
            runs.push_back(std::make_unique<ChannelFrames>(channels, framesPerRun));
            empty.add(runs.back().get());
        }
        std::vector<float> interleaved(size_t(framesPerRun) * channels);
        for (ChannelFrames* frames; (frames = empty.take());) {
            reading.moveIfTold();
            const int64_t count = reader.read(interleaved.data(), framesPerRun);
            frames->split(interleaved.data(), count);
            if (taps.read) taps.read->look(*frames);
            read.add(frames);
            if (count == 0) return;
        }
    } catch (...) {
        fail(std::current_exception());
    }
}

void AudioPipeline::writeAll(AudioWriter& writer) {
    try {
        std::vector<float> interleaved(size_t(framesPerRun + AudioWriter::kMostFramesHeld) *
                                       channels);
        int64_t held = 0;
        for (ChannelFrames* frames; (frames = processed.take());) {
            writing.moveIfTold();
            if (taps.processed) taps.processed->look(*frames);
            frames->join(interleaved.data() + held * channels);
            const bool atEnd = frames->frames == 0;
            held = writeUpToPage(writer, interleaved, channels, held + frames->frames, atEnd);
            empty.add(frames);
            if (atEnd) return;
        }
    } catch (...) {
        fail(std::current_exception());
    }
}

void AudioPipeline::keepHelpersOffThisProcessor() {
    const int processor = currentProcessor();
    if (processor == effectProcessor) return;
    effectProcessor = processor;
    reading.keepOff(processor);
    writing.keepOff(processor);
}

void AudioPipeline::fail(std::exception_ptr error) {
    {
        std::lock_guard<std::mutex> lock(failureMutex);
        if (!failure) failure = error;
    }
    stopAll();
}

void AudioPipeline::stopAll() {
    empty.stop();
    read.stop();
    processed.stop();
}

void AudioPipeline::joinAll() {
    if (reading.joinable()) reading.join();
    if (writing.joinable()) writing.join();
}
