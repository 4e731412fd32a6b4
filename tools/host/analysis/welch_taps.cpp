/*
 * Feeds the pipeline's runs into the two average spectra on threads of their own. Each Tap keeps
 * kCopies buffers that move between a spare queue and a waiting queue under one mutex. look fills
 * a spare copy and queues it, and the tap's thread passes each waiting copy to
 * AverageSpectrum::add before returning it. A run of zero frames ends the thread. finish joins
 * both threads before completing the spectra, so add never runs alongside finish.
 */
#include "tools/host/analysis/welch_taps.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Enough to ride out an uneven pace on either side.
constexpr int kCopies = 4;
} // namespace

class SpectrumTaps::Tap : public FrameTap {
  public:
    Tap(AverageSpectrum& spectrum, int channels)
        : spectrum(spectrum), channels(channels), copies(kCopies) {
        // All copies start out spare; the thread starts last, once the queues are ready.
        for (Copy& copy : copies)
            spare.push_back(&copy);
        analysing = std::thread([this] { analyseAll(); });
    }
    ~Tap() override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopped = true;
        }
        changed.notify_all();
        if (analysing.joinable()) analysing.join();
    }
    Tap(const Tap&) = delete;
    Tap& operator=(const Tap&) = delete;

    void look(const ChannelFrames& frames) override {
        Copy* copy = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // When every copy is waiting, the pipeline's thread blocks here until the analyser
            // frees one. After stop, the run is dropped without copying.
            changed.wait(lock, [this] { return stopped || !spare.empty(); });
            if (stopped) return;
            copy = spare.front();
            spare.pop_front();
        }
        // A copy's buffers only grow, so they are allocated once for runs of one size.
        copy->frames = frames.frames;
        const float* from[] = {frames.left, frames.right};
        for (int c = 0; c < channels; ++c)
            copy->samples[c].assign(from[c], from[c] + frames.frames);
        {
            std::lock_guard<std::mutex> lock(mutex);
            waiting.push_back(copy);
        }
        // The analyser and look both wait on this one variable, so notify_one could wake the wrong
        // side.
        changed.notify_all();
    }

    // Returns once the thread has analysed the last, empty, run.
    void waitForTheEnd() {
        if (analysing.joinable()) analysing.join();
    }

  private:
    struct Copy {
        std::vector<float> samples[2];
        int64_t frames = 0;
    };

    void analyseAll() {
        for (;;) {
            Copy* copy = nullptr;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [this] { return stopped || !waiting.empty(); });
                // Stopping returns at once, even with runs still waiting, so destruction does not
                // wait for their transforms.
                if (stopped) return;
                copy = waiting.front();
                waiting.pop_front();
            }
            // The empty run is the last, and its copy is never returned to spare. Only this return
            // or a stop ends the thread.
            if (copy->frames == 0) return;
            const float* samples[] = {copy->samples[0].data(), copy->samples[1].data()};
            spectrum.add(samples, copy->frames);
            {
                std::lock_guard<std::mutex> lock(mutex);
                spare.push_back(copy);
            }
            changed.notify_all();
        }
    }

    AverageSpectrum& spectrum;
    const int channels;
    std::vector<Copy> copies;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Copy*> spare, waiting;
    bool stopped = false;
    std::thread analysing;
};

SpectrumTaps::SpectrumTaps(double sampleRate, int channels)
    : inputSpectrum(sampleRate, channels), outputSpectrum(sampleRate, channels),
      inputTap(std::make_unique<Tap>(inputSpectrum, channels)),
      outputTap(std::make_unique<Tap>(outputSpectrum, channels)) {}

SpectrumTaps::~SpectrumTaps() = default;

PipelineTaps SpectrumTaps::taps() {
    return {inputTap.get(), outputTap.get()};
}

void SpectrumTaps::finish() {
    // The joins return only after each tap has seen its empty run, so finish must follow the
    // pipeline's end.
    inputTap->waitForTheEnd();
    outputTap->waitForTheEnd();
    inputSpectrum.finish();
    outputSpectrum.finish();
}
