#include "tools/host/audio/audio_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>

#include "tools/host/audio/sample_rates.h"
#include "tools/host/run/host_error.h"

namespace {
std::string lowerCaseExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

int containerFor(const std::string& path) {
    const std::string extension = lowerCaseExtension(path);
    if (extension == "wav") return SF_FORMAT_WAV;
    if (extension == "flac") return SF_FORMAT_FLAC;
    throw HostError("cannot write '" + path + "': the output must end in .wav or .flac");
}

int bytesPerSample(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

// The bytes a frame takes in the file when the samples are stored as they are (WAV); 0 when
// they are compressed.
int storedFrameBytes(int format, int channels) {
    if ((format & SF_FORMAT_TYPEMASK) != SF_FORMAT_WAV) return 0;
    return channels * bytesPerSample(format);
}

// A WAV file's samples take a known number of bytes: reserving them up front lets ext4 write
// each page into a block already allocated instead of reserving one page by page (an eighth
// less time writing) and keeps the file in few extents. Only the samples are reserved, never
// more than the file will hold, and the size is left to grow as written. A file system that
// cannot reserve simply allocates as the data comes.
void reserveSamples(int descriptor, int frameBytes, int64_t frames) {
    if (frameBytes <= 0 || frames <= 0 || frames > std::numeric_limits<int64_t>::max() / frameBytes)
        return;
    fallocate(descriptor, FALLOC_FL_KEEP_SIZE, 0, frames * frameBytes);
}

// libsndfile keeps the error of a failed open in one place for the whole process: files of a
// batch are opened one at a time, so that each failure is reported with its own cause.
std::mutex opening;

void requireReadableFile(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) throw HostError("input '" + path + "' does not exist");
    if (!S_ISREG(status.st_mode)) throw HostError("input '" + path + "' is not a file");
}
// Whether libsndfile can write `format`: it is asked to begin such a file in memory, which
// costs no file and writes nothing anywhere.
bool canEncode(int format) {
    SF_VIRTUAL_IO discard{};
    discard.get_filelen = [](void*) -> sf_count_t { return 0; };
    discard.seek = [](sf_count_t, int, void*) -> sf_count_t { return 0; };
    discard.read = [](void*, sf_count_t, void*) -> sf_count_t { return 0; };
    discard.write = [](const void*, sf_count_t count, void*) -> sf_count_t { return count; };
    discard.tell = [](void*) -> sf_count_t { return 0; };
    SF_INFO probe{};
    probe.format = format;
    probe.channels = 1;
    probe.samplerate = 44100;
    SNDFILE* file = sf_open_virtual(&discard, SFM_WRITE, &probe, nullptr);
    if (file) sf_close(file);
    return file != nullptr;
}

} // namespace

AudioReader::AudioReader(const std::string& path) : path(path) {
    requireReadableFile(path);
    SF_INFO sfInfo{};
    {
        const std::lock_guard<std::mutex> lock(opening);
        file = sf_open(path.c_str(), SFM_READ, &sfInfo);
        if (!file) throw HostError("cannot read '" + path + "': " + sf_strerror(nullptr));
    }
    info = {sfInfo.samplerate, sfInfo.channels, sfInfo.frames, true, sfInfo.format};
    // A FLAC stream may give its sample count as 0, "unknown"; libsndfile then reports the
    // largest count there is.
    if (info.frames == SF_COUNT_MAX) {
        info.frames = 0;
        info.lengthKnown = false;
    }
    if (info.channels > 2) {
        sf_close(file);
        throw HostError("input '" + path + "' has " + std::to_string(info.channels) +
                        " channels; only mono and stereo are supported");
    }
    if (!isWorkableSampleRate(info.sampleRate)) {
        sf_close(file);
        throw HostError("input '" + path + "' gives a sample rate of " +
                        std::to_string(info.sampleRate) + " Hz; " + workableSampleRates());
    }
}

AudioReader::~AudioReader() {
    sf_close(file);
}

int64_t AudioReader::read(float* interleaved, int64_t frames) {
    const sf_count_t got = sf_readf_float(file, interleaved, frames);
    if (got < frames && sf_error(file) != SF_ERR_NO_ERROR)
        throw HostError("cannot read '" + path + "': " + sf_strerror(file));
    return got;
}

int outputFileFormat(const std::string& path, int inputFormat, bool keepInputSampleFormat) {
    const int container = containerFor(path);
    int sampleFormat = container == SF_FORMAT_FLAC ? SF_FORMAT_PCM_24 : SF_FORMAT_FLOAT;
    if (keepInputSampleFormat) sampleFormat = inputFormat & SF_FORMAT_SUBMASK;
    SF_INFO probe{};
    probe.format = container | sampleFormat;
    probe.channels = 1;
    probe.samplerate = 44100;
    if (!sf_format_check(&probe))
        throw HostError("cannot write '" + path + "': its format cannot hold the input's " +
                        "sample format (leave out --keep-format or choose another extension)");
    // Formats libsndfile reads but has no encoder for (MPEG audio) pass the check above.
    if (keepInputSampleFormat && !canEncode(probe.format))
        throw HostError("cannot write '" + path + "' in the input's sample format, which can " +
                        "be read but not written (leave out --keep-format)");
    return probe.format;
}

AudioWriter::AudioWriter(const OutputFile& output, int format, int channels, int sampleRate,
                         int64_t frames)
    : output(output), frameBytes(storedFrameBytes(format, channels)) {
    SF_INFO sfInfo{};
    sfInfo.format = format;
    sfInfo.channels = channels;
    sfInfo.samplerate = sampleRate;
    reserveSamples(output.descriptor, frameBytes, frames);
    {
        const std::lock_guard<std::mutex> lock(opening);
        errno = 0;
        file = sf_open_fd(output.descriptor, SFM_WRITE, &sfInfo, SF_FALSE);
        if (!file) failWithCause(nullptr);
    }
    // Integer outputs clip loud peaks instead of wrapping them around.
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // A float file's optional PEAK chunk costs a scan of every sample written; readers do not
    // need it.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    // The header is written by now, and the samples follow it.
    samplesStart = lseek(output.descriptor, 0, SEEK_CUR);
    if (samplesStart < 0) frameBytes = 0;
}

int64_t AudioWriter::framesEndingOnPage(int64_t available) const {
    static const int64_t pageBytes = sysconf(_SC_PAGESIZE);
    if (frameBytes == 0 || pageBytes <= 0) return available;
    const int64_t end = samplesStart + (framesWritten + available) * frameBytes;
    for (int64_t held = 0; held < std::min(available, kMostFramesHeld); ++held)
        if ((end - held * frameBytes) % pageBytes == 0) return available - held;
    return available;
}

AudioWriter::~AudioWriter() {
    if (file) sf_close(file);
}

// libsndfile words a failed write of the FLAC encoder's first bytes as a problem "with
// initialization of the flac decoder"; the system's own error, when there is one, says why.
void AudioWriter::failWithCause(SNDFILE* failed) const {
    if (errno != 0) failWriting(output);
    failWriting(output, failed ? sf_strerror(failed) : sf_strerror(nullptr));
}

void AudioWriter::write(const float* interleaved, int64_t frames) {
    errno = 0;
    if (sf_writef_float(file, interleaved, frames) != frames) failWithCause(file);
    framesWritten += frames;
}

void AudioWriter::finish() {
    errno = 0;
    const int error = sf_close(file);
    file = nullptr;
    if (error == 0) return;
    if (errno != 0) failWriting(output);
    failWriting(output, sf_error_number(error));
}
