/*
 * Makes, stores and measures test audio: sineTone fills an interleaved AudioData buffer,
 * writeAudio and readAudio pass it to and from a file through libsndfile using its rate, channel
 * count and format, and settledRms measures one channel over the latter half of its frames. Sample
 * c of frame i always sits at i times channels plus c, so each function relies on the buffer
 * holding whole frames.
 */
#include "tests/tools/audio_fixtures.h"

#include <cmath>
#include <stdexcept>

AudioData sineTone(double frequency, int sampleRate, int channels, double seconds,
                   bool channelSkew) {
    AudioData audio;
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    // The frame count is truncated: 0.5 seconds at 48000 Hz gives 24000 frames, 48000 samples in
    // stereo.
    const size_t frames = size_t(seconds * sampleRate);
    audio.samples.resize(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sampleRate;
        for (int c = 0; c < channels; ++c) {
            double value = 0.25 * std::sin(2 * M_PI * frequency * t);
            // The extra tone is 300 Hz on channel 0, 1000 Hz on channel 1, and so on in 700 Hz
            // steps.
            if (channelSkew) value += 0.1 * std::sin(2 * M_PI * (300.0 + 700.0 * c) * t);
            audio.samples[i * channels + c] = float(value);
        }
    }
    return audio;
}

void writeAudio(const std::string& path, const AudioData& audio) {
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = audio.channels;
    info.format = audio.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        throw std::runtime_error("cannot write fixture " + path + ": " + sf_strerror(nullptr));
    // The count is in frames; libsndfile takes frames times channels floats from the buffer.
    sf_writef_float(file, audio.samples.data(), sf_count_t(audio.frames()));
    sf_close(file);
}

AudioData readAudio(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
    AudioData audio;
    audio.sampleRate = info.samplerate;
    audio.channels = info.channels;
    audio.format = info.format;
    // Sized from the header's frame count times the channel count, so the whole file is read at
    // once.
    audio.samples.resize(size_t(info.frames) * info.channels);
    sf_readf_float(file, audio.samples.data(), info.frames);
    sf_close(file);
    return audio;
}

double settledRms(const AudioData& audio, int channel) {
    const size_t frames = audio.frames();
    double sum = 0;
    // The latter half starts at frames/2: with 5 frames it sums frames 2 to 4 and divides by 3.
    for (size_t i = frames / 2; i < frames; ++i) {
        const double value = audio.samples[i * audio.channels + channel];
        sum += value * value;
    }
    return std::sqrt(sum / double(frames - frames / 2));
}
