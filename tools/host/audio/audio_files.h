// Audio files through libsndfile: any format it reads in, WAV or FLAC out.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

#include "tools/host/outputs/output_file.h"

// What the effect and the writer need to know of the input.
struct AudioFormat {
    int sampleRate = 0;
    int channels = 0;
    int64_t frames = 0; // 0 when the header does not say
    bool lengthKnown = true;
    int format = 0; // libsndfile's container | sample-format code
};

class AudioReader {
  public:
    // Opens a mono or stereo file; throws HostError for a missing or unreadable file, a
    // format libsndfile does not know, more than two channels or a sample rate the tool does
    // not work with. A stream whose header leaves its length open is read to its end.
    explicit AudioReader(const std::string& path);
    ~AudioReader();
    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    const AudioFormat& format() const { return info; }
    const std::string& filePath() const { return path; }
    // Reads up to `frames` interleaved frames; returns how many it read (0 at the end).
    int64_t read(float* interleaved, int64_t frames);

  private:
    std::string path;
    SNDFILE* file = nullptr;
    AudioFormat info;
};

// The file format of an output, chosen by its extension: .wav or .flac. The sample format is
// 32-bit float (24-bit integer for FLAC, which has no float) or, when keeping the input's,
// the input's. Throws HostError for another extension or a sample format the container
// cannot hold.
int outputFileFormat(const std::string& path, int inputFormat, bool keepInputSampleFormat);

class AudioWriter {
  public:
    // Writes to the output's file (which stays open: see PendingOutputs) with a format from
    // outputFileFormat; `frames` is how many will be written, for reserving the file's space
    // where its size is known.
    AudioWriter(const OutputFile& output, int format, int channels, int sampleRate, int64_t frames);
    ~AudioWriter();
    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    // How many of `available` frames to write next so that the write ends on a page boundary
    // of the file, holding back fewer than kMostFramesHeld; all of them when the samples are
    // compressed or no such boundary is near. Writes that start on a page boundary fill the
    // page cache in fewer, larger pieces.
    int64_t framesEndingOnPage(int64_t available) const;
    static constexpr int64_t kMostFramesHeld = 4096;

    void write(const float* interleaved, int64_t frames);
    // Flushes and completes the file; throws HostError when it could not be completed.
    void finish();

  private:
    [[noreturn]] void failWithCause(SNDFILE* failed) const;

    OutputFile output;
    SNDFILE* file = nullptr;
    int frameBytes;           // in the file; 0 when compressed
    int64_t samplesStart = 0; // the byte where the samples begin
    int64_t framesWritten = 0;
};
