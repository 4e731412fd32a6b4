// Audio files for the tests, written and read back with libsndfile.
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

struct AudioData {
    int sampleRate = 48000;
    int channels = 2;
    int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    std::vector<float> samples; // interleaved
    size_t frames() const { return samples.size() / channels; }
};

// A sine of the given frequency at -12 dBFS on every channel; `channelSkew` adds a different
// second tone per channel so left and right differ.
AudioData sineTone(double frequency, int sampleRate, int channels, double seconds,
                   bool channelSkew = false);

void writeAudio(const std::string& path, const AudioData& audio);
AudioData readAudio(const std::string& path);

// Root-mean-square of one channel over the second half (after the filters have settled).
double settledRms(const AudioData& audio, int channel);
