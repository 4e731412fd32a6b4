#include "tools/host/audio/audio_pipeline.h"

#include <string>

#include "tools/host/run/host_error.h"

namespace {
// Files are read in runs of whole blocks of at least this many frames: each libsndfile call
// has a cost of its own, which small blocks would multiply, and so has each hand-over, which
// wakes a thread on another processor. Runs of 32768 frames (256 KB of stereo) took a minute of
// audio about a millisecond less than runs of 16384 on the development machine; the last run's
// write, which follows the effect's last block, grows by some 0.05 ms.
constexpr int64_t kFramesPerRead = 32768;
// One run being read, one processed, one written, and one ready to go on at each hand-over.
constexpr int kRuns = 4;

int64_t framesPerRunOf(int32_t blockSize) {
    return (kFramesPerRead + blockSize - 1) / blockSize * int64_t(blockSize);
}

int64_t writtenFramesPerRun(int64_t framesPerRun) {
    return framesPerRun + AudioWriter::kMostFramesHeld;
}

// Every buffer's room: each run's two channels, and the reader's and writer's interleaved frames.
size_t memoryFor(int64_t framesPerRun, int channels) {
    return kRuns * 2 * RunMemory::roomFor(size_t(framesPerRun)) +
           RunMemory::roomFor(size_t(framesPerRun * channels)) +
           RunMemory::roomFor(size_t(writtenFramesPerRun(framesPerRun) * channels));
}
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
      framesPerRun(framesPerRunOf(blockSize)), taps(taps),
      memory(memoryFor(framesPerRun, channels)),
      readFrames(memory.take(size_t(framesPerRun * channels))),
      writtenFrames(memory.take(size_t(writtenFramesPerRun(framesPerRun) * channels))),
      effectProcessor(currentProcessor()) {
    // Nothing here touches the memory: its first use is the reader's, on the reader's thread.
    for (int i = 0; i < kRuns; ++i) {
        runs.push_back(std::make_unique<ChannelFrames>(channels, framesPerRun, memory));
        empty.add(runs.back().get());
    }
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
        throw HostError("the input '" + reader.filePath() + "' ended after " +
                        std::to_string(done) + " of its " + std::to_string(reader.format().frames) +
                        " frames: it changed while it was read");
}

void AudioPipeline::readAll() {
    try {
        for (ChannelFrames* frames; (frames = empty.take());) {
            reading.moveIfTold();
            const int64_t count = reader.read(readFrames, framesPerRun);
            frames->split(readFrames, count);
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
        int64_t held = 0;
        for (ChannelFrames* frames; (frames = processed.take());) {
            writing.moveIfTold();
            if (taps.processed) taps.processed->look(*frames);
            frames->join(writtenFrames + held * channels);
            const bool atEnd = frames->frames == 0;
            held = writeUpToPage(writer, writtenFrames, channels, held + frames->frames, atEnd);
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
