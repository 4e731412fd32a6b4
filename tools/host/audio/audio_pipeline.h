// An audio file through the effect on three threads at once: a reader thread reads the file
// and splits its frames into the effect's channel buffers ahead of the effect, the calling
// thread processes them, and a writer thread joins what the effect has processed and writes it.
// A few runs of frames of a fixed size go round between the three, so memory stays the same
// for files of any length, and the effect waits for neither file.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "tools/host/audio/audio_files.h"
#include "tools/host/audio/audio_processing.h"
#include "tools/host/audio/helper_thread.h"
#include "tools/host/audio/progress_bar.h"
#include "tools/host/audio/run_memory.h"
#include "tools/host/plugin/effect_instance.h"

// Looks at every run of frames on its way through the pipeline, on the reading or the writing
// thread, so that the effect's thread does none of its work. The last run it sees is empty.
class FrameTap {
  public:
    virtual ~FrameTap() = default;
    virtual void look(const ChannelFrames& frames) = 0;
};

// Where the pipeline's taps are: at the runs just read, and at the runs processed.
struct PipelineTaps {
    FrameTap* read = nullptr;
    FrameTap* processed = nullptr;
};

class AudioPipeline {
  public:
    // Starts reading at once, so that the first frames are ready when the effect is. The taps
    // must outlive the pipeline.
    AudioPipeline(AudioReader& reader, int32_t blockSize, PipelineTaps taps = {});
    // Stops and joins both threads, however far the run got.
    ~AudioPipeline();
    AudioPipeline(const AudioPipeline&) = delete;
    AudioPipeline& operator=(const AudioPipeline&) = delete;

    // Processes the whole file through the effect on this thread while the writer thread
    // writes it, telling `progress` how many frames are processed after each run of them.
    // Throws HostError for a failure on any of the three threads, once the other two have
    // stopped.
    using Progress = std::function<void(int64_t framesDone)>;
    void run(EffectInstance& effect, AudioWriter& writer, const Progress& progress);
    // The same with the file's own bar, finished when the whole file is processed.
    void run(EffectInstance& effect, AudioWriter& writer, ProgressBar& progress);

  private:
    // A queue of runs from one thread to the next. Every run is in at most one queue, so
    // adding never waits; taking waits for a run, or answers null once the pipeline stops.
    class Queue {
      public:
        void add(ChannelFrames* frames);
        ChannelFrames* take();
        void stop();

      private:
        std::mutex mutex;
        std::condition_variable added;
        std::deque<ChannelFrames*> runs;
        bool stopped = false;
    };

    void readAll();
    void writeAll(AudioWriter& writer);
    // When this thread, the effect's, has moved to another processor, tells the helpers.
    void keepHelpersOffThisProcessor();
    // Keeps the first failure and stops every thread.
    void fail(std::exception_ptr failure);
    void stopAll();
    void joinAll();

    AudioReader& reader;
    const int32_t blockSize;
    const int channels;
    const int64_t framesPerRun;
    const PipelineTaps taps;
    RunMemory memory; // every buffer below
    std::vector<std::unique_ptr<ChannelFrames>> runs;
    float* readFrames;    // the reader's, interleaved as in the file
    float* writtenFrames; // the writer's, with room for the frames held back at a page's end
    Queue empty, read, processed; // an empty run marks the end of the input

    std::mutex failureMutex;
    std::exception_ptr failure;

    HelperThread reading, writing;
    int effectProcessor = -1; // the processor the helpers keep off
};
