#include "engine/tarvic_program.h"

#include <cstring>

TarvicProgram::TarvicProgram() {
    // Zeroed whole so that a fresh bank's chunk is the same on every run, and every band an
    // exact pass-through: hosts may process audio before any program is ever selected.
    std::memset(bands, 0, sizeof bands);
    std::memset(name, 0, sizeof name);
    for (int b = 0; b < kBandCount; ++b) {
        EqBand& band = bands[b];
        band.gain = 0.0f;
        band.q = 10.0f;
        band.frequency = 20.0f * float(1 << b);
        makePassThrough(band);
    }
    std::strcpy(name, "Init");
}
