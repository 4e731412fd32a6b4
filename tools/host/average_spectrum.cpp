#include "tools/host/average_spectrum.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace {
// FFTW's planner is not safe to call from two threads at once (executing a plan is), and
// several spectra may be made at the same time.
std::mutex plannerMutex;
} // namespace

// One real-to-complex transform of a segment, with its own arrays, aligned as FFTW likes.
struct AverageSpectrum::Transform {
    Transform() : samples(fftwf_alloc_real(kSegmentFrames)), bins(fftwf_alloc_complex(kBins)) {
        if (!samples || !bins) throw std::bad_alloc();
        std::lock_guard<std::mutex> lock(plannerMutex);
        // An estimated plan: measuring for the fastest takes about half a second, which only
        // some twenty minutes of stereo audio would win back.
        plan = fftwf_plan_dft_r2c_1d(kSegmentFrames, samples, bins, FFTW_ESTIMATE);
        if (!plan) throw std::bad_alloc();
    }
    ~Transform() {
        {
            std::lock_guard<std::mutex> lock(plannerMutex);
            if (plan) fftwf_destroy_plan(plan);
        }
        fftwf_free(samples);
        fftwf_free(bins);
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    float* samples;
    fftwf_complex* bins;
    fftwf_plan plan = nullptr;
};

AverageSpectrum::AverageSpectrum(double sampleRate, int channels)
    : rate(sampleRate), history(size_t(std::max(channels, 1)), std::vector<float>(kSegmentFrames)),
      transform(std::make_unique<Transform>()), powerSums(kBins, 0.0) {
    useWindow(kSegmentFrames);
}

AverageSpectrum::~AverageSpectrum() = default;

// Hann over `length` frames without its two zero end points, sin^2(pi (n + 1) / (length + 1)):
// no weight is zero, so even a single frame has a level.
void AverageSpectrum::useWindow(int length) {
    window.resize(size_t(length));
    windowSum = 0;
    for (int n = 0; n < length; ++n) {
        const double s = std::sin(M_PI * (n + 1) / (length + 1));
        window[size_t(n)] = float(s * s);
        windowSum += double(window[size_t(n)]);
    }
}

void AverageSpectrum::add(const float* const* channelData, int64_t frames) {
    int64_t offset = 0;
    while (offset < frames) {
        const int take = int(std::min<int64_t>(frames - offset, kSegmentFrames - filled));
        for (size_t c = 0; c < history.size(); ++c)
            std::copy(channelData[c] + offset, channelData[c] + offset + take,
                      history[c].begin() + filled);
        filled += take;
        offset += take;
        if (filled < kSegmentFrames) return;
        analyse(kSegmentFrames);
        // The second half starts the next segment.
        for (std::vector<float>& channel : history)
            std::copy(channel.begin() + kHopFrames, channel.end(), channel.begin());
        filled = kHopFrames;
    }
}

void AverageSpectrum::finish() {
    if (finished) return;
    finished = true;
    if (segmentCount + unusableSegments > 0 || filled == 0) return;
    useWindow(filled);
    analyse(filled);
}

bool AverageSpectrum::finiteSamples(int frames) const {
    for (const std::vector<float>& channel : history)
        if (!std::all_of(channel.begin(), channel.begin() + frames,
                         [](float sample) { return std::isfinite(sample); }))
            return false;
    return true;
}

void AverageSpectrum::analyse(int frames) {
    if (!finiteSamples(frames)) {
        ++unusableSegments;
        return;
    }
    float* samples = transform->samples;
    for (const std::vector<float>& channel : history) {
        for (int n = 0; n < frames; ++n)
            samples[n] = window[size_t(n)] * channel[size_t(n)];
        std::fill(samples + frames, samples + kSegmentFrames, 0.0f);
        fftwf_execute(transform->plan);
        for (int k = 0; k < kBins; ++k) {
            const double re = transform->bins[k][0], im = transform->bins[k][1];
            powerSums[size_t(k)] += re * re + im * im;
        }
    }
    ++segmentCount;
}

double AverageSpectrum::levelDb(int bin) const {
    if (segmentCount == 0) return kFloorDb;
    // A sine's power lies half in its bin and half in its mirror image, except at 0 Hz and
    // half the sample rate, which have no image: twice the amplitude, elsewhere.
    const double peakGain = bin == 0 || bin == kBins - 1 ? 1.0 : 2.0;
    const double amplitudeScale = peakGain / windowSum;
    const double power = powerSums[size_t(bin)] / double(segmentCount * channels()) *
                         amplitudeScale * amplitudeScale;
    return std::max(kFloorDb, 10 * std::log10(power));
}
