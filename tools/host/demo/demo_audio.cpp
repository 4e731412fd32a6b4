// tarvic-demo-audio: writes a few seconds of music to try the equaliser on, a stereo WAV of a
// held chord over a simple drum pattern, the same bytes on every run.
#include <CLI/CLI.hpp>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

namespace {
constexpr int kSampleRate = 44100;
constexpr double kBeatSeconds = 0.5; // 120 beats a minute

// A fixed-seed generator, so the hats sound and the file is the same everywhere.
class Noise {
  public:
    double next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / double(1ull << 53) * 2.0 - 1.0;
    }

  private:
    uint64_t state = 0x7A5C1E;
};

// A minor-seventh chord in the middle of the range, the low notes leaning left.
void addChord(std::vector<float>& left, std::vector<float>& right) {
    const double notes[] = {110.0, 130.81, 164.81, 196.0, 261.63};
    for (size_t frame = 0; frame < left.size(); ++frame) {
        const double t = double(frame) / kSampleRate;
        for (size_t n = 0; n < std::size(notes); ++n) {
            const double pan = double(n) / (std::size(notes) - 1);
            // Two partials give the tone something for the upper bands to work on.
            const double tone =
                std::sin(2 * M_PI * notes[n] * t) + 0.3 * std::sin(2 * M_PI * 3 * notes[n] * t);
            const double level = 0.05 * (1.0 - std::exp(-t * 8));
            left[frame] += float(level * tone * (1.0 - 0.5 * pan));
            right[frame] += float(level * tone * (0.5 + 0.5 * pan));
        }
    }
}

// A kick on every beat and a hat on every half beat.
void addDrums(std::vector<float>& left, std::vector<float>& right) {
    Noise noise;
    for (size_t frame = 0; frame < left.size(); ++frame) {
        const double t = double(frame) / kSampleRate;
        const double sinceBeat = std::fmod(t, kBeatSeconds);
        const double sinceHalf = std::fmod(t, kBeatSeconds / 2);
        // The kick's pitch falls from 150 to 50 Hz; its phase is the integral of that sweep.
        const double phase =
            2 * M_PI * (50 * sinceBeat + 100 * (1 - std::exp(-sinceBeat * 30)) / 30);
        const double kick = 0.5 * std::exp(-sinceBeat * 9) * std::sin(phase);
        const double hat = 0.08 * std::exp(-sinceHalf * 60) * noise.next();
        left[frame] += float(kick + hat * 0.7);
        right[frame] += float(kick + hat);
    }
}
} // namespace

int main(int argc, char** argv) {
    std::string path;
    double seconds = 4.0;
    CLI::App app{"Writes a short stereo WAV (44.1 kHz, 16-bit) of a chord over drums.",
                 "tarvic-demo-audio"};
    app.add_option("output", path, "The WAV file to write")->required();
    app.add_option("-s,--seconds", seconds, "Length")
        ->capture_default_str()
        ->check(CLI::Range(0.1, 600.0));
    CLI11_PARSE(app, argc, argv);

    const size_t frames = size_t(seconds * kSampleRate);
    std::vector<float> left(frames), right(frames);
    addChord(left, right);
    addDrums(left, right);
    std::vector<float> interleaved(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }

    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        std::cerr << "tarvic-demo-audio: error: cannot write '" << path
                  << "': " << sf_strerror(nullptr) << '\n';
        return 1;
    }
    const sf_count_t written = sf_writef_float(file, interleaved.data(), sf_count_t(frames));
    if (sf_close(file) != 0 || written != sf_count_t(frames)) {
        std::cerr << "tarvic-demo-audio: error: cannot write '" << path << "'\n";
        return 1;
    }
    return 0;
}
