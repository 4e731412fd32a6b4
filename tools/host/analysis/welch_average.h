// The long-term average spectrum of audio, by Welch's method: the audio is cut into segments of
// kSegmentFrames frames that overlap by half, each segment is weighted by a Hann window and
// transformed (FFTW, single precision), and the power of each frequency bin is averaged over
// all segments and over the channels.
//
// Levels are peak-scaled in dB relative to full scale: the window's coherent gain is divided
// out, so a sine of amplitude A centred on a bin reads 20 log10(A) there (a full-scale sine
// reads 0 dBFS). A sine between two bins reads up to 1.42 dB lower (the Hann window's
// scalloping loss); white noise of variance s^2 reads 10 log10(6 s^2 / kSegmentFrames) in
// every bin, the Hann window's noise bandwidth being 1.5 bins. A sine in only one of two
// channels reads 3 dB lower, the channels' powers being averaged.
//
// Audio arrives in pieces of any length and only the last segment is kept, so memory stays the
// same for audio of any length. Frames after the last whole segment are left out, as Welch's
// method does; audio shorter than one segment is analysed as a single segment, windowed over
// its own length and padded with zeros. Silence, and audio with no frames at all, read kFloorDb.
// A segment holding an infinite or NaN sample is left out, and counted, so that one such sample
// does not take every bin's level with it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class AverageSpectrum {
  public:
    static constexpr int kSegmentFrames = 8192;
    static constexpr int kHopFrames = kSegmentFrames / 2;
    static constexpr int kBins = kSegmentFrames / 2 + 1; // 0 Hz to half the sample rate
    static constexpr double kFloorDb = -200;

    AverageSpectrum(double sampleRate, int channels);
    ~AverageSpectrum();
    AverageSpectrum(const AverageSpectrum&) = delete;
    AverageSpectrum& operator=(const AverageSpectrum&) = delete;

    // Takes the next `frames` frames of every channel, one array per channel.
    void add(const float* const* channelData, int64_t frames);
    // Ends the audio; only then are the levels complete.
    void finish();

    double levelDb(int bin) const;
    double binFrequency(int bin) const { return bin * rate / kSegmentFrames; }
    double sampleRate() const { return rate; }
    int channels() const { return int(history.size()); }
    int64_t segments() const { return segmentCount; }
    int64_t segmentsLeftOut() const { return unusableSegments; }

  private:
    struct Transform;

    void analyse(int frames);
    void applyWindow(const std::vector<float>& channel, int frames, float* samples) const;
    void useWindow(int length);

    double rate;
    // Per channel, the segment being filled, in a ring: it begins at `start`, which moves on by
    // half a segment after each one, so that nothing is moved.
    std::vector<std::vector<float>> history;
    int start = 0;
    int filled = 0;
    std::vector<float> window;
    double windowSum = 0;
    std::unique_ptr<Transform> transform;
    std::vector<double> powerSums; // per bin, over every segment and channel
    int64_t segmentCount = 0;
    int64_t unusableSegments = 0;
    bool finished = false;
};
