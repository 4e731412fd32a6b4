// The input's and the output's average spectra, taken from an audio pipeline's runs: the
// input's on the reading thread, the output's on the writing thread. Read them only once the
// pipeline has run and finish() has been called.
#pragma once

#include "tools/host/audio_pipeline.h"
#include "tools/host/average_spectrum.h"

class SpectrumTaps {
  public:
    // Mono runs carry their one channel on the left.
    SpectrumTaps(double sampleRate, int channels)
        : inputSpectrum(sampleRate, channels), outputSpectrum(sampleRate, channels),
          inputTap(inputSpectrum), outputTap(outputSpectrum) {}

    PipelineTaps taps() { return {&inputTap, &outputTap}; }
    void finish() {
        inputSpectrum.finish();
        outputSpectrum.finish();
    }
    const AverageSpectrum& input() const { return inputSpectrum; }
    const AverageSpectrum& output() const { return outputSpectrum; }

  private:
    class Tap : public FrameTap {
      public:
        explicit Tap(AverageSpectrum& spectrum) : spectrum(spectrum) {}
        void look(const ChannelFrames& frames) override {
            const float* channels[] = {frames.left.data(), frames.right.data()};
            spectrum.add(channels, frames.frames);
        }

      private:
        AverageSpectrum& spectrum;
    };

    AverageSpectrum inputSpectrum, outputSpectrum;
    Tap inputTap, outputTap;
};
