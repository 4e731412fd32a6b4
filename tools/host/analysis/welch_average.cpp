#include "tools/host/analysis/welch_average.h"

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

// The real-to-complex transform of a segment: the windowed samples in, and the bins of each
// channel out, in arrays aligned as FFTW likes.
struct AverageSpectrum::Transform {
    explicit Transform(size_t channels) {
        bins.reserve(channels); // so that nothing below throws while FFTW's arrays are held
        samples = fftwf_alloc_real(kSegmentFrames);
        for (size_t c = 0; c < channels; ++c)
            bins.push_back(fftwf_alloc_complex(kBins));
        if (!samples || std::find(bins.begin(), bins.end(), nullptr) != bins.end()) {
            release();
            throw std::bad_alloc();
        }
        std::lock_guard<std::mutex> lock(plannerMutex);
        // An estimated plan: measuring for the fastest takes about half a second and gains
        // little at this size.
        plan = fftwf_plan_dft_r2c_1d(kSegmentFrames, samples, bins[0], FFTW_ESTIMATE);
        if (!plan) {
            release();
            throw std::bad_alloc();
        }
    }
    ~Transform() {
        {
            std::lock_guard<std::mutex> lock(plannerMutex);
            if (plan) fftwf_destroy_plan(plan);
        }
        release();
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    void run(size_t channel) { fftwf_execute_dft_r2c(plan, samples, bins[channel]); }
    void release() {
        fftwf_free(samples);
        for (fftwf_complex* channelBins : bins)
            fftwf_free(channelBins);
    }

    float* samples = nullptr;
    std::vector<fftwf_complex*> bins;
    fftwf_plan plan = nullptr;
};

AverageSpectrum::AverageSpectrum(double sampleRate, int channels)
    : rate(sampleRate), history(size_t(std::max(channels, 1)), std::vector<float>(kSegmentFrames)),
      transform(std::make_unique<Transform>(history.size())), powerSums(kBins, 0.0) {
    useWindow(kSegmentFrames);
}

AverageSpectrum::~AverageSpectrum() = default;

// Hann over `length` frames without its two zero end points, sin^2(pi (n + 1) / (length + 1)):
// no weight is zero, so even a single frame has a level. The weights carry a factor of 2^-64:
// a segment of samples near the largest float would otherwise overflow the single-precision
// transform. Being a power of two it changes no bit of any level, since the levels are divided
// by the weights' sum, which carries it too.
void AverageSpectrum::useWindow(int length) {
    constexpr float kTransformScale = 0x1p-64f;
    window.resize(size_t(length));
    windowSum = 0;
    for (int n = 0; n < length; ++n) {
        const double s = std::sin(M_PI * (n + 1) / (length + 1));
        window[size_t(n)] = float(s * s) * kTransformScale;
        windowSum += double(window[size_t(n)]);
    }
}

void AverageSpectrum::add(const float* const* channelData, int64_t frames) {
    int64_t offset = 0;
    while (offset < frames) {
        const int take = int(std::min<int64_t>(frames - offset, kSegmentFrames - filled));
        const int at = (start + filled) % kSegmentFrames;
        const int beforeWrap = std::min(take, kSegmentFrames - at);
        for (size_t c = 0; c < history.size(); ++c) {
            const float* from = channelData[c] + offset;
            std::copy(from, from + beforeWrap, history[c].begin() + at);
            std::copy(from + beforeWrap, from + take, history[c].begin());
        }
        filled += take;
        offset += take;
        if (filled < kSegmentFrames) return;
        analyse(kSegmentFrames);
        // The second half starts the next segment.
        start = (start + kHopFrames) % kSegmentFrames;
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

void AverageSpectrum::applyWindow(const std::vector<float>& channel, int frames,
                                  float* samples) const {
    const float* w = window.data();
    const float* ring = channel.data();
    const int beforeWrap = std::min(frames, kSegmentFrames - start);
    for (int n = 0; n < beforeWrap; ++n)
        samples[n] = w[n] * ring[start + n];
    for (int n = beforeWrap; n < frames; ++n)
        samples[n] = w[n] * ring[n - beforeWrap];
    std::fill(samples + frames, samples + kSegmentFrames, 0.0f);
}

void AverageSpectrum::analyse(int frames) {
    bool usable = true;
    for (size_t c = 0; c < history.size(); ++c) {
        applyWindow(history[c], frames, transform->samples);
        transform->run(c);
        // The 0 Hz bin is the sum of every windowed sample (no weight is zero): an infinite
        // or NaN sample makes it infinite or NaN, as it does every other bin.
        usable = usable && std::isfinite(transform->bins[c][0][0]);
    }
    if (!usable) {
        ++unusableSegments;
        return;
    }
    double* sums = powerSums.data();
    for (const fftwf_complex* channelBins : transform->bins) {
        const float* values = &channelBins[0][0]; // real and imaginary parts, interleaved
        for (int k = 0; k < kBins; ++k) {
            const double re = values[2 * k], im = values[2 * k + 1];
            sums[k] += re * re + im * im;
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
