// The input's and the output's average spectra, taken from an audio pipeline's runs. Each tap
// copies the runs it sees, on the reading or the writing thread, and hands the copies to a
// thread of its own that does the transforms, so that neither the reader nor the writer, and
// through them the effect, waits for them while the machine has processors to spare. A few
// copies go round, so memory stays the same for files of any length; when all of them wait to
// be analysed, the tap waits for one.
#pragma once

#include <memory>

#include "tools/host/analysis/welch_average.h"
#include "tools/host/audio/audio_pipeline.h"

class SpectrumTaps {
  public:
    // Mono runs carry their one channel on the left.
    SpectrumTaps(double sampleRate, int channels);
    // Stops both analysing threads, however far they got.
    ~SpectrumTaps();
    SpectrumTaps(const SpectrumTaps&) = delete;
    SpectrumTaps& operator=(const SpectrumTaps&) = delete;

    PipelineTaps taps();
    // Once the pipeline has run: waits until every run up to the last has been analysed and
    // completes both spectra.
    void finish();
    const AverageSpectrum& input() const { return inputSpectrum; }
    const AverageSpectrum& output() const { return outputSpectrum; }

  private:
    class Tap;

    AverageSpectrum inputSpectrum, outputSpectrum;
    std::unique_ptr<Tap> inputTap, outputTap;
};
