/*
 * Computes the magnitude response of the chain of bands straight from the raw program chunk. The
 * constructor checks the chunk's size, copies the leading kBandCount band records and decides once
 * for each band whether it acts. magnitudeDb then evaluates each acting band on the unit circle
 * and multiplies their gains.
 */
#include "tools/host/pictures/response_curve.h"

#include <cmath>
#include <complex>
#include <cstring>

#include "engine/band_usability.h"
#include "engine/tarvic_program.h"
#include "tools/host/run/host_error.h"

namespace {
double bandMagnitude(const EqBand& band, std::complex<double> zInverse) {
    const std::complex<double> zInverse2 = zInverse * zInverse;
    // The coefficients are widened to double before the complex arithmetic; the modulus of the
    // ratio is the band's linear gain.
    const std::complex<double> numerator =
        double(band.b0) + double(band.b1) * zInverse + double(band.b2) * zInverse2;
    const std::complex<double> denominator =
        double(band.a0) + double(band.a1) * zInverse + double(band.a2) * zInverse2;
    return std::abs(numerator / denominator);
}
} // namespace

ResponseCurve::ResponseCurve(const std::vector<uint8_t>& programChunk, double sampleRate)
    : rate(sampleRate) {
    if (programChunk.size() != sizeof(TarvicProgram))
        throw HostError("the effect's program chunk has " + std::to_string(programChunk.size()) +
                        " bytes, not the " + std::to_string(sizeof(TarvicProgram)) +
                        " of a program record");
    // The bands lie first in the record, back to back.
    programBands.resize(kBandCount);
    // Only this prefix of bands is read; the rest of the record is ignored.
    std::memcpy(programBands.data(), programChunk.data(), sizeof(EqBand) * kBandCount);
    for (const EqBand& band : programBands)
        bandActs.push_back(isUsableBand(band));
}

double ResponseCurve::magnitudeDb(double frequency) const {
    const double omega = 2.0 * M_PI * frequency / rate;
    const std::complex<double> zInverse = std::polar(1.0, -omega);
    double magnitude = 1.0;
    for (size_t band = 0; band < programBands.size(); ++band)
        if (bandActs[band]) magnitude *= bandMagnitude(programBands[band], zInverse);
    // Gains multiply in series, so their dB levels add. With no acting band the product stays 1,
    // which is 0 dB; a zero product gives minus infinity.
    return 20.0 * std::log10(magnitude);
}
