// The ten-band cascade with its twenty filter chains (ten bands, two channels) running side by
// side in vector lanes, bit for bit the same as filtering band after band.
//
// The scheduling idea. A chain's next output waits for its previous one (a multiply-add chain,
// a division and two conversions, tens of cycles), so a chain on its own leaves the processor
// idle. Within one sample position, though, the twenty chains are independent once band k works
// on an earlier sample than band k - 1. Here band k lags band k - 1 by two samples: at step t,
// band k filters sample t - 2k. Its input is band k - 1's output from step t - 2, so that value
// comes from two steps back and only the chain's own output from step t - 1 is on the critical
// path. Band 0 reads the block at sample t; band 9 writes the block at sample t - 18, behind the
// read, so input and output may be the same buffer. Lanes hold chain 2 * band + channel, so
// band k's input lanes are the output lanes two places lower: one two-lane funnel shift of the
// previous step-before-last outputs.
//
// Exactness. Every lane does exactly the plain arithmetic: the coefficients and the history
// are single-precision values held widened to double; the products of two such values are
// exact in double, so contracting them into fused multiply-adds changes nothing; the sum keeps
// its order; the one division by a0 is in double; the quotient is rounded to single once.
//
// The steps of the first 18 samples and the 18 after the block's end are edge steps: a band
// that has not yet reached sample 0 keeps its history, and a band that has passed its last
// sample has its history taken at that sample and then runs on unobserved.
//
// This header is compiled once per instruction set, by files built with different machine
// flags. Everything here therefore has internal linkage, so that no copy built for a wider
// instruction set can stand in for another at link time.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/eq_band.h"
#include "engine/tarvic_program.h"

namespace {

constexpr int kChains = 2 * kBandCount;
constexpr int kBandSkew = 2;                               // samples between consecutive bands
constexpr int kLastBandLag = kBandSkew * (kBandCount - 1); // samples band 9 runs behind band 0

// Vectors of doubles and floats of the same lane count.
template <int kLanes> struct LaneTypes;
template <> struct LaneTypes<2> {
    typedef double Doubles __attribute__((vector_size(16)));
    typedef float Floats __attribute__((vector_size(8)));
};
template <> struct LaneTypes<4> {
    typedef double Doubles __attribute__((vector_size(32)));
    typedef float Floats __attribute__((vector_size(16)));
};
template <> struct LaneTypes<8> {
    typedef double Doubles __attribute__((vector_size(64)));
    typedef float Floats __attribute__((vector_size(32)));
};

template <int kLanes> class SkewedCascade {
  public:
    using Doubles = typename LaneTypes<kLanes>::Doubles;
    using Floats = typename LaneTypes<kLanes>::Floats;
    static constexpr int kVectors = (kChains + kLanes - 1) / kLanes;

    // Filters both channels in place through all ten bands; every band must be sound.
    static void run(EqBand* bands, float* left, float* right, int32_t frames) {
        SkewedCascade cascade(bands);
        const int32_t steps = frames + kLastBandLag;
        const int32_t fillEnd = steps < kLastBandLag ? steps : kLastBandLag;
        int32_t t = 0;
        for (; t < fillEnd; ++t)
            cascade.edgeStep(t, left, right, frames);
        // The block's last sample is an edge step too: band 0 leaves the block there.
        for (; t < frames - 1; ++t) {
            const int32_t out = t - kLastBandLag;
            cascade.step(left[t], right[t], left + out, right + out);
        }
        for (; t < steps; ++t)
            cascade.edgeStep(t, left, right, frames);
        cascade.store(bands);
    }

  private:
    struct Chains {
        Doubles x1[kVectors], x2[kVectors], y1[kVectors], y2[kVectors];
    };

    explicit SkewedCascade(const EqBand* bands) {
        for (int c = 0; c < kVectors * kLanes; ++c)
            loadChain(bands, c);
        final = now;
    }

    void loadChain(const EqBand* bands, int c) {
        const int v = c / kLanes, lane = c % kLanes;
        lag[v][lane] = kBandSkew * (c / 2);
        if (c >= kChains) {
            // Padding lanes: an exact pass-through whose output nobody reads.
            a0[v][lane] = b0[v][lane] = 1.0;
            a1[v][lane] = a2[v][lane] = b1[v][lane] = b2[v][lane] = 0.0;
            now.x1[v][lane] = now.x2[v][lane] = now.y1[v][lane] = now.y2[v][lane] = 0.0;
            return;
        }
        const EqBand& band = bands[c / 2];
        const ChannelHistory& h = c % 2 ? band.right : band.left;
        a0[v][lane] = band.a0, a1[v][lane] = band.a1, a2[v][lane] = band.a2;
        b0[v][lane] = band.b0, b1[v][lane] = band.b1, b2[v][lane] = band.b2;
        now.x1[v][lane] = h.x1, now.x2[v][lane] = h.x2;
        now.y1[v][lane] = h.y1, now.y2[v][lane] = h.y2;
    }

    void store(EqBand* bands) const {
        for (int c = 0; c < kChains; ++c) {
            const int v = c / kLanes, lane = c % kLanes;
            ChannelHistory& h = c % 2 ? bands[c / 2].right : bands[c / 2].left;
            // Every value was rounded to single where it was made: these conversions are exact.
            h.x = h.x1 = float(final.x1[v][lane]);
            h.x2 = float(final.x2[v][lane]);
            h.y = h.y1 = float(final.y1[v][lane]);
            h.y2 = float(final.y2[v][lane]);
        }
    }

    // Lanes kLanes - 2 and kLanes - 1 of `lower` followed by lanes 0 to kLanes - 3 of `upper`:
    // each lane's input is the output of the same channel one band lower.
    template <int... kLane>
    static Doubles shiftOneBand(Doubles lower, Doubles upper,
                                std::integer_sequence<int, kLane...>) {
        return __builtin_shufflevector(lower, upper, (kLanes - 2 + kLane)...);
    }
    static Doubles shiftOneBand(Doubles lower, Doubles upper) {
        return shiftOneBand(lower, upper, std::make_integer_sequence<int, kLanes>());
    }

    // Band 0's input pair sits where band -1's outputs would be.
    static Doubles blockInput(float left, float right) {
        Doubles feed = {};
        feed[kLanes - 2] = left;
        feed[kLanes - 1] = right;
        return feed;
    }

    // One output vector from its input and history: the plain arithmetic, lane by lane.
    Doubles filter(int v, Doubles x, const Chains& c) const {
        const Doubles sum =
            b1[v] * c.x1[v] + b0[v] * x + b2[v] * c.x2[v] - a1[v] * c.y1[v] - a2[v] * c.y2[v];
        // The one division, in double, and the one rounding of the quotient to single.
        const Floats rounded = __builtin_convertvector(sum / a0[v], Floats);
        return __builtin_convertvector(rounded, Doubles);
    }

    // One step with every band inside the block: band k at sample t - 2k.
    void step(float inLeft, float inRight, float* outLeft, float* outRight) {
        const Doubles feed = blockInput(inLeft, inRight);
        // From the top band down, so each band reads its lower neighbour's outputs before the
        // neighbour's step replaces them.
#pragma GCC unroll 16
        for (int v = kVectors - 1; v >= 0; --v) {
            const Doubles x = shiftOneBand(v == 0 ? feed : now.y2[v - 1], now.y2[v]);
            const Doubles y = filter(v, x, now);
            now.x2[v] = now.x1[v], now.x1[v] = x;
            now.y2[v] = now.y1[v], now.y1[v] = y;
            if (v == kOutputVector) {
                *outLeft = float(y[kOutputLane]);
                *outRight = float(y[kOutputLane + 1]);
            }
        }
    }

    // A step at the block's start or end, where some bands are outside the block.
    void edgeStep(int32_t t, float* left, float* right, int32_t frames) {
        const bool reads = t < frames, writes = t >= kLastBandLag;
        const Doubles feed = reads ? blockInput(left[t], right[t]) : Doubles{};
        const double at = t, lastSample = frames - 1;
        for (int v = kVectors - 1; v >= 0; --v) {
            const Doubles x = shiftOneBand(v == 0 ? feed : now.y2[v - 1], now.y2[v]);
            const Doubles y = filter(v, x, now);
            const Doubles sample = at - lag[v]; // each lane's sample at this step
            const auto started = sample >= 0.0;
            const auto last = sample == lastSample;
            const Doubles x2 = now.x1[v], y2 = now.y1[v];
            now.x2[v] = started ? x2 : now.x2[v], now.x1[v] = started ? x : now.x1[v];
            now.y2[v] = started ? y2 : now.y2[v], now.y1[v] = started ? y : now.y1[v];
            final.x2[v] = last ? now.x2[v] : final.x2[v],
            final.x1[v] = last ? now.x1[v] : final.x1[v];
            final.y2[v] = last ? now.y2[v] : final.y2[v],
            final.y1[v] = last ? now.y1[v] : final.y1[v];
            if (v == kOutputVector && writes && t - kLastBandLag < frames) {
                left[t - kLastBandLag] = float(y[kOutputLane]);
                right[t - kLastBandLag] = float(y[kOutputLane + 1]);
            }
        }
    }

    static constexpr int kOutputVector = (kChains - 2) / kLanes;
    static constexpr int kOutputLane = (kChains - 2) % kLanes;

    Doubles a0[kVectors], a1[kVectors], a2[kVectors];
    Doubles b0[kVectors], b1[kVectors], b2[kVectors];
    Doubles lag[kVectors]; // 2k for band k's lanes
    Chains now;            // the history as of the current step
    Chains final;          // each band's history as of its last sample in the block
};

} // namespace
