/*
 * Sums three sines on a 44100 Hz time base, with the low sine's pitch and the high sine's phase
 * set by channel.
 */
#include "tests/engine/effect_fixture.h"

#include <cmath>

std::vector<float> testSignal(size_t frames, int channel) {
    std::vector<float> signal(frames);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / 44100.0;
        signal[i] = float(0.3 * std::sin(2 * M_PI * (110.0 + 30 * channel) * t) +
                          0.2 * std::sin(2 * M_PI * 1000.0 * t) +
                          0.1 * std::sin(2 * M_PI * 9000.0 * t + channel));
    }
    // Signals of seven frames or fewer get no click.
    if (frames > 7) signal[7] += 0.5f;
    return signal;
}
