// The ten-band cascade with its twenty filter chains (ten bands, two channels) running side by
// side in vector lanes, bit for bit the same as filtering band after band.
//
// The scheduling idea. A chain's next output waits for its previous one (two multiply-adds, the
// quotient and two conversions, a few tens of cycles), so a chain on its own leaves the
// processor idle. Within one sample position, though, the twenty chains are independent once
// band k works on an earlier sample than band k - 1. Here band k lags band k - 1 by two
// samples: at step t, band k filters sample t - 2k. Its input is band k - 1's output from step
// t - 2, so only the chain's own output from step t - 1 is on the critical path. Band 0 reads
// the block at sample t; band 9 writes it at sample t - 18, behind the read, so input and output
// may be the same buffer. Lane c holds chain 2 * band + channel, so a band's input lanes are the
// output lanes two places lower: one funnel shift of the outputs from two steps back.
//
// Exactness. Every lane does the plain arithmetic: coefficients and history are single-precision
// values held widened to double, so each product of two of them is exact in double and a fused
// multiply-add rounds exactly as the separate add would; the sum keeps its order. The quotient
// by a0 is taken as the product with the correctly rounded reciprocal, which lies within a few
// units in the last place of the correctly rounded quotient. Rounding either to single gives
// the same float unless a rounding boundary of single lies between them: that needs the product
// within a few double units of a point halfway between two floats, or in the range where floats
// are subnormal. Such a lane is rare; its vector then takes the true division instead.
//
// The first 18 steps and the 18 after the block's last sample are edge steps: a band that has
// not reached sample 0 yet keeps its history, and a band past the block's last sample has its
// history taken at that sample and then runs on unobserved.
//
// This header is compiled once per instruction set, by files built with different machine
// flags. Everything here therefore has internal linkage, so that no copy built for a wider
// instruction set can stand in for another at link time.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "engine/eq_band.h"
#include "engine/tarvic_program.h"

namespace {

constexpr int kChains = 2 * kBandCount;
constexpr int kBandSkew = 2;                               // samples between consecutive bands
constexpr int kLastBandLag = kBandSkew * (kBandCount - 1); // samples band 9 runs behind band 0

// Where the product with the reciprocal may round to single differently from the quotient,
// tested on the two 32-bit halves of each double lane at once. Each half is masked, offset and
// compared, signed, against a limit:
// - low half: the 29 bits that single precision drops; within kMidpointMargin units of
//   0x10000000 (halfway between two floats) is too close. The product lies within 7 units of
//   the quotient, binade steps included.
// - high half: sign dropped; from 1 to below the bits of 2^-125, where floats are subnormal or
//   about to be (0 itself is exact: a zero sum gives a zero product and a zero quotient).
constexpr int64_t kMidpointMargin = 32;
constexpr int64_t halves(uint32_t high, uint32_t low) {
    return int64_t((uint64_t(high) << 32) | low);
}
constexpr int64_t kCheckKeep = halves(0x7FFFFFFF, 0x1FFFFFFF);
constexpr int64_t kCheckOffset = halves(0x7FFFFFFF, 0x70000000 + kMidpointMargin);
constexpr int64_t kCheckLimit =
    halves(0x80000000u + 0x381FFFFF, 0x80000000u + 2 * kMidpointMargin + 1);

template <typename Lanes> class SkewedCascade {
  public:
    // Filters both channels in place through all ten bands; every band must be usable and the
    // block at least one frame long.
    static void run(EqBand* bands, float* left, float* right, int32_t frames) {
        SkewedCascade cascade(bands);
        const int32_t steps = frames + kLastBandLag;
        int32_t t = 0;
        for (; t < kLastBandLag; ++t)
            cascade.edgeStep(t, left, right, frames);
        // The block's last sample is an edge step too: band 0 leaves the block there.
        for (; t < frames - 1; ++t)
            cascade.step(t, left, right);
        for (; t < steps; ++t)
            cascade.edgeStep(t, left, right, frames);
        cascade.store(bands);
    }

  private:
    using Doubles = typename Lanes::Doubles;
    using Singles = typename Lanes::Singles;
    static constexpr int kLanes = Lanes::kLanes;
    static constexpr int kVectors = (kChains + kLanes - 1) / kLanes;
    static constexpr int kOutputVector = (kChains - 2) / kLanes; // band 9's lanes
    static constexpr int kOutputLane = (kChains - 2) % kLanes;

    struct Coefficients {
        Doubles b0, b1, b2, a1, a2, a0, reciprocal;
    };
    struct History {
        Doubles x1, x2, y1, y2;
    };

    explicit SkewedCascade(const EqBand* bands);
    void store(EqBand* bands) const;

    // One vector of outputs, rounded to single, from its input and history.
    static Singles filter(const Coefficients& c, const History& h, Doubles x) {
        Doubles sum = Lanes::mul(c.b1, h.x1);
        sum = Lanes::mulAdd(c.b0, x, sum);
        sum = Lanes::mulAdd(c.b2, h.x2, sum);
        sum = Lanes::negMulAdd(c.a1, h.y1, sum);
        sum = Lanes::negMulAdd(c.a2, h.y2, sum);
        Doubles quotient = Lanes::mul(sum, c.reciprocal);
        if (__builtin_expect(mayRoundApart(quotient), 0)) quotient = Lanes::div(sum, c.a0);
        return Lanes::toSingle(quotient); // the one rounding to single
    }

    static bool mayRoundApart(Doubles product) {
        return Lanes::anyHalfBelow(product, kCheckKeep, kCheckOffset, kCheckLimit);
    }

    static void write(Singles outputs, float* left, float* right) {
        const __m128 low = Lanes::lowSingles(outputs);
        _mm_store_ss(left, _mm_shuffle_ps(low, low, kOutputLane));
        _mm_store_ss(right, _mm_shuffle_ps(low, low, kOutputLane + 1));
    }

    Doubles input(int v, const float* left, const float* right) const {
        if (v > 0) return Lanes::shiftOneBand(now[v - 1].y2, now[v].y2);
        const __m128 pair = _mm_unpacklo_ps(_mm_load_ss(left), _mm_load_ss(right));
        return Lanes::firstBandInput(_mm_cvtps_pd(pair), now[0].y2);
    }

    // One step with every band inside the block: band k at sample t - 2k. From the top band
    // down, so each band reads its lower neighbour's outputs before they move on.
    void step(int32_t t, float* left, float* right) {
#pragma GCC unroll 16
        for (int v = kVectors - 1; v >= 0; --v) {
            History& h = now[v];
            const Doubles x = input(v, left + t, right + t);
            const Singles rounded = filter(coefficients[v], h, x);
            if (v == kOutputVector)
                write(rounded, left + t - kLastBandLag, right + t - kLastBandLag);
            h.x2 = h.x1, h.x1 = x;
            h.y2 = h.y1, h.y1 = Lanes::toDouble(rounded);
        }
    }

    // A step at the block's start or end, where some bands are outside the block.
    void edgeStep(int32_t t, float* left, float* right, int32_t frames) {
        const float silence[2] = {0.0f, 0.0f};
        const bool reads = t < frames;
        const Doubles at = Lanes::broadcast(t), lastSample = Lanes::broadcast(frames - 1);
        for (int v = kVectors - 1; v >= 0; --v) {
            History& h = now[v];
            const Doubles x = input(v, reads ? left + t : silence, reads ? right + t : silence);
            const Singles rounded = filter(coefficients[v], h, x);
            const int32_t out = t - kLastBandLag;
            if (v == kOutputVector && out >= 0 && out < frames)
                write(rounded, left + out, right + out);
            const History next = {x, h.x1, Lanes::toDouble(rounded), h.y1};
            // Each lane's sample index at this step is t minus its band's lag.
            const auto started = Lanes::atLeast(at, lag[v]);
            h = select(started, next, h);
            final[v] = select(Lanes::equal(at, Lanes::add(lastSample, lag[v])), h, final[v]);
        }
    }

    static History select(typename Lanes::Mask m, const History& ifSet, const History& ifClear) {
        return {Lanes::select(m, ifSet.x1, ifClear.x1), Lanes::select(m, ifSet.x2, ifClear.x2),
                Lanes::select(m, ifSet.y1, ifClear.y1), Lanes::select(m, ifSet.y2, ifClear.y2)};
    }

    Coefficients coefficients[kVectors];
    Doubles lag[kVectors];   // each lane's band lag, 2k
    History now[kVectors];   // the history as of the current step
    History final[kVectors]; // each band's history as of the block's last sample
};

template <typename Lanes> SkewedCascade<Lanes>::SkewedCascade(const EqBand* bands) {
    enum { B0, B1, B2, A1, A2, A0, Reciprocal, Lag, X1, X2, Y1, Y2, Rows };
    alignas(64) double values[Rows][kVectors * kLanes];
    for (int c = 0; c < kVectors * kLanes; ++c) {
        // Lanes past the twentieth are an exact pass-through whose output nobody reads.
        const EqBand pass = [] {
            EqBand band{};
            band.a0 = band.b0 = 1.0f;
            return band;
        }();
        const EqBand& band = c < kChains ? bands[c / 2] : pass;
        const ChannelHistory& h = c % 2 ? band.right : band.left;
        values[B0][c] = band.b0, values[B1][c] = band.b1, values[B2][c] = band.b2;
        values[A1][c] = band.a1, values[A2][c] = band.a2, values[A0][c] = band.a0;
        values[Reciprocal][c] = 1.0 / double(band.a0); // correctly rounded, as division is
        values[Lag][c] = kBandSkew * (c / 2);
        values[X1][c] = h.x1, values[X2][c] = h.x2, values[Y1][c] = h.y1, values[Y2][c] = h.y2;
    }
    for (int v = 0; v < kVectors; ++v) {
        const auto at = [&](int row) { return Lanes::load(&values[row][v * kLanes]); };
        coefficients[v] = {at(B0), at(B1), at(B2), at(A1), at(A2), at(A0), at(Reciprocal)};
        lag[v] = at(Lag);
        now[v] = {at(X1), at(X2), at(Y1), at(Y2)};
        final[v] = now[v];
    }
}

template <typename Lanes> void SkewedCascade<Lanes>::store(EqBand* bands) const {
    alignas(64) double x1[kVectors * kLanes], x2[kVectors * kLanes];
    alignas(64) double y1[kVectors * kLanes], y2[kVectors * kLanes];
    for (int v = 0; v < kVectors; ++v) {
        Lanes::store(&x1[v * kLanes], final[v].x1), Lanes::store(&x2[v * kLanes], final[v].x2);
        Lanes::store(&y1[v * kLanes], final[v].y1), Lanes::store(&y2[v * kLanes], final[v].y2);
    }
    for (int c = 0; c < kChains; ++c) {
        ChannelHistory& h = c % 2 ? bands[c / 2].right : bands[c / 2].left;
        // Every value was rounded to single where it was made: these conversions are exact.
        h.x = h.x1 = float(x1[c]);
        h.x2 = float(x2[c]);
        h.y = h.y1 = float(y1[c]);
        h.y2 = float(y2[c]);
    }
}

} // namespace
