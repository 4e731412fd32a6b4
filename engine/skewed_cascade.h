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
// is the product with the reciprocal of a0 unless that may round apart (rounding_check.h).
//
// The first 19 steps and the 19 from the block's last sample on are edge steps, where some bands
// are outside the block (see edgeStepOfVector). They are written out when compiling, for one
// block length each: short blocks are edge steps only, and the edges of longer ones are those of
// a block of kLongBlock frames.
//
// This header is compiled once per instruction set, by files built with different machine
// flags. Everything here therefore has internal linkage, so that no copy built for a wider
// instruction set can stand in for another at link time.
#pragma once

#include <emmintrin.h>

#include <array>
#include <cstdint>
#include <utility>

#include "engine/band_pairs.h"
#include "engine/eq_band.h"
#include "engine/rounding_check.h"
#include "engine/tarvic_program.h"

namespace {

constexpr int kChains = 2 * kBandCount;
constexpr int kBandSkew = 2;                               // samples between consecutive bands
constexpr int kLastBandLag = kBandSkew * (kBandCount - 1); // samples band 9 runs behind band 0

// Forced inline: the steps must see the cascade's state as registers, not as memory.
#define TARVIC_STEP inline __attribute__((always_inline))

template <typename Lanes> class SkewedCascade {
  public:
    // Blocks from this many frames on have their first and last edge steps apart, with the
    // middle steps between them.
    static constexpr int32_t kLongBlock = kLastBandLag + 2;

    // Filters both channels in place through all ten bands; every band must be usable and the
    // block at least kLongBlock frames long. Each band's history goes to `mirror` too unless
    // that is null.
    static void run(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
        SkewedCascade cascade(bands);
        // Up to band 9's first sample, where its history is set as loaded.
        cascade.template edgeSteps<0, kLastBandLag, kLongBlock>(left, right);
        // The block's last sample is an edge step too: band 0 leaves the block there.
        const int32_t middleEnd = frames - 1;
        int32_t t = kLastBandLag + 1;
        for (; t + 1 < middleEnd; t += 2) {
            cascade.template step<false>(t, left, right);
            cascade.template step<true>(t + 1, left, right);
        }
        if (t < middleEnd) {
            cascade.template step<false>(t++, left, right);
            cascade.swapHistorySlots();
        }
        // The last steps are those of a block of kLongBlock frames ending where this one does.
        const int32_t shift = frames - kLongBlock;
        cascade.template edgeSteps<kLongBlock - 1, kLongBlock + kLastBandLag - 1, kLongBlock>(
            left + shift, right + shift);
        cascade.store(bands, mirror);
    }

    // Any block of at least From frames: the shorter ones through runShort for their length.
    template <int32_t From>
    static void runFrom(EqBand* bands, float* left, float* right, int32_t frames, EqBand* mirror) {
        if (frames >= kLongBlock) {
            run(bands, left, right, frames, mirror);
            return;
        }
        static constexpr auto shortRuns =
            runsOfLengths<From>(std::make_integer_sequence<int32_t, kLongBlock - From>());
        shortRuns[frames - From](bands, left, right, mirror);
    }

    // The same for a block of exactly Frames frames, fewer than kLongBlock: edge steps only.
    template <int32_t Frames>
    static void runShort(EqBand* bands, float* left, float* right, EqBand* mirror) {
        static_assert(Frames >= 1 && Frames < kLongBlock, "a short block");
        SkewedCascade cascade(bands);
        cascade.template edgeSteps<0, Frames + kLastBandLag - 1, Frames>(left, right);
        cascade.store(bands, mirror);
    }

  private:
    template <int32_t From, int32_t... Offsets>
    static constexpr auto runsOfLengths(std::integer_sequence<int32_t, Offsets...>) {
        using Run = void (*)(EqBand*, float*, float*, EqBand*);
        return std::array<Run, sizeof...(Offsets)>{runShort<From + Offsets>...};
    }

    using Doubles = typename Lanes::Doubles;
    using Singles = typename Lanes::Singles;
    static constexpr int kLanes = Lanes::kLanes;
    static constexpr int kBandsPerVector = kLanes / 2;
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
    void store(EqBand* bands, EqBand* mirror) const;

    // One vector of outputs, rounded to single, from its input and history.
    static TARVIC_STEP Singles filter(const Coefficients& c, const History& h, Doubles x) {
        const Doubles total = sum(c, h, x);
        Doubles quotient = Lanes::mul(total, c.reciprocal);
        if (__builtin_expect(mayRoundApart(quotient), 0)) quotient = Lanes::div(total, c.a0);
        return Lanes::toSingle(quotient); // the one rounding to single
    }

    // The same, held as doubles, for a step with few vectors at work: its time is the chain
    // from one output to the next, and rounding on the bits shortens it. Lanes near a rounding
    // point, or whose single would not be normal and finite, take the division and the
    // conversions instead.
    static TARVIC_STEP Doubles filterQuickly(const Coefficients& c, const History& h, Doubles x) {
        const Doubles total = sum(c, h, x);
        const Doubles quotient = Lanes::mul(total, c.reciprocal);
        if (__builtin_expect(rounding_check::mayRoundApartOnBits<Lanes>(quotient), 0))
            return Lanes::toDouble(Lanes::toSingle(Lanes::div(total, c.a0)));
        return Lanes::roundToSingle(quotient);
    }

    // The plain loop's sum, in its order.
    static TARVIC_STEP Doubles sum(const Coefficients& c, const History& h, Doubles x) {
        Doubles sum = Lanes::mul(c.b1, h.x1);
        sum = Lanes::mulAdd(c.b0, x, sum);
        sum = Lanes::mulAdd(c.b2, h.x2, sum);
        sum = Lanes::negMulAdd(c.a1, h.y1, sum);
        return Lanes::negMulAdd(c.a2, h.y2, sum);
    }

    static TARVIC_STEP bool mayRoundApart(Doubles product) {
        return rounding_check::mayRoundApart<Lanes>(product);
    }

    static TARVIC_STEP void write(Singles outputs, float* left, float* right) {
        const __m128 low = Lanes::lowSingles(outputs);
        _mm_store_ss(left, _mm_shuffle_ps(low, low, kOutputLane));
        _mm_store_ss(right, _mm_shuffle_ps(low, low, kOutputLane + 1));
    }

    // Vector v's input; `lowerOlder` is the older output of the vector below, `older` its own.
    static TARVIC_STEP Doubles input(int v, Doubles lowerOlder, Doubles older, const float* left,
                                     const float* right) {
        if (v > 0) return Lanes::shiftOneBand(lowerOlder, older);
        const __m128 pair = _mm_unpacklo_ps(_mm_load_ss(left), _mm_load_ss(right));
        return Lanes::firstBandInput(_mm_cvtps_pd(pair), older);
    }

    // One step with every band inside the block: band k at sample t - 2k. Each new value is
    // written over the oldest one of its kind, so when Swapped the slots x1 and y1 hold the
    // older values; two steps make a round and need no moves of the history. The vectors go in
    // groups from the top, each group's quotients checked with one branch.
    template <bool Swapped> TARVIC_STEP void step(int32_t t, float* left, float* right) {
        stepGroupsFrom<Swapped, kVectors - 1>(t, left, right);
    }

    // Vectors checked together. On the machine measured two beat five everywhere; three made
    // long blocks 2 % faster than two and 32-frame blocks 4 % slower.
    static constexpr int kCheckedTogether = 2;

    template <bool Swapped, int Top>
    TARVIC_STEP void stepGroupsFrom(int32_t t, float* left, float* right) {
        if constexpr (Top >= 0) {
            constexpr int size = Top + 1 < kCheckedTogether ? Top + 1 : kCheckedTogether;
            stepGroup<Swapped, Top, size>(t, left, right);
            stepGroupsFrom<Swapped, Top - size>(t, left, right);
        }
    }

    // Vectors Top down to Top - Size + 1. Each vector's input is read before the history of the
    // vector below it changes.
    template <bool Swapped, int Top, int Size>
    TARVIC_STEP void stepGroup(int32_t t, float* left, float* right) {
        Pending pending[Size];
        typename Lanes::Mask suspects = Lanes::noLanes();
#pragma GCC unroll 16
        for (int i = 0; i < Size; ++i) {
            pending[i] = begin<Swapped>(Top - i, t, left, right);
            suspects =
                Lanes::either(suspects, rounding_check::suspects<Lanes>(pending[i].quotient));
        }
        if (__builtin_expect(Lanes::any(suspects), 0)) {
#pragma GCC unroll 16
            for (int i = 0; i < Size; ++i)
                if (mayRoundApart(pending[i].quotient)) divide(Top - i, pending[i]);
        }
#pragma GCC unroll 16
        for (int i = 0; i < Size; ++i)
            finish<Swapped>(Top - i, pending[i], t, left, right);
    }

    // A vector's input, sum and quotient by the reciprocal at one middle step.
    struct Pending {
        Doubles x, sum, quotient;
    };

    template <bool Swapped>
    TARVIC_STEP Pending begin(int v, int32_t t, const float* left, const float* right) const {
        const History& h = now[v];
        const History roles = Swapped ? History{h.x2, h.x1, h.y2, h.y1} : h;
        const Doubles lowerOlder = v > 0 ? (Swapped ? now[v - 1].y1 : now[v - 1].y2) : h.y2;
        const Doubles x = input(v, lowerOlder, roles.y2, left + t, right + t);
        const Doubles total = sum(coefficients[v], roles, x);
        return {x, total, Lanes::mul(total, coefficients[v].reciprocal)};
    }

    TARVIC_STEP void divide(int v, Pending& pending) const {
        pending.quotient = Lanes::div(pending.sum, coefficients[v].a0);
    }

    template <bool Swapped>
    TARVIC_STEP void finish(int v, const Pending& pending, int32_t t, float* left, float* right) {
        const Singles rounded = Lanes::toSingle(pending.quotient); // the one rounding to single
        if (v == kOutputVector) write(rounded, left + t - kLastBandLag, right + t - kLastBandLag);
        History& h = now[v];
        (Swapped ? h.x1 : h.x2) = pending.x;
        (Swapped ? h.y1 : h.y2) = Lanes::toDouble(rounded);
    }

    // After an odd number of steps the slots are swapped; this puts them back in order.
    void swapHistorySlots() {
        for (History& h : now)
            h = History{h.x2, h.x1, h.y2, h.y1};
    }

    // Steps First to Last of a block of Frames frames, each an edge step; every bound is known
    // when compiling, so each step does only the work its bands need.
    template <int32_t First, int32_t Last, int32_t Frames>
    TARVIC_STEP void edgeSteps(float* left, float* right) {
        edgeStepsFrom<First, Frames>(left, right,
                                     std::make_integer_sequence<int32_t, Last - First + 1>());
    }
    template <int32_t First, int32_t Frames, int32_t... Offsets>
    TARVIC_STEP void edgeStepsFrom(float* left, float* right,
                                   std::integer_sequence<int32_t, Offsets...>) {
        (edgeStep<First + Offsets, Frames>(left, right), ...);
    }
    // From the highest vector down, as in the middle steps.
    template <int32_t T, int32_t Frames> TARVIC_STEP void edgeStep(float* left, float* right) {
        edgeStepVectors<T, Frames>(left, right, std::make_integer_sequence<int, kVectors>());
    }
    template <int32_t T, int32_t Frames, int... Lowest>
    TARVIC_STEP void edgeStepVectors(float* left, float* right,
                                     std::integer_sequence<int, Lowest...>) {
        (edgeStepOfVector<T, Frames, kVectors - 1 - Lowest>(left, right), ...);
    }

    // Step T of a block of Frames frames for vector V, where some bands are outside the block.
    // A vector whose bands have not started, or that nobody reads any more, is left alone. In
    // the others every lane works: a band that has not started yet works on what it will
    // forget, as its history is set as loaded at the step it starts, and a band past its last
    // sample works unobserved, its history taken into `final` at that sample.
    template <int32_t T, int32_t Frames, int V>
    TARVIC_STEP void edgeStepOfVector(float* left, float* right) {
        constexpr int first = V * kBandsPerVector; // the vector's lowest band
        constexpr int last = first + kBandsPerVector - 1;
        // Its highest band's last output reaches the band above one step after it is made.
        if constexpr (T >= kBandSkew * first && T <= Frames + kBandSkew * last) {
            // Band k reaches sample 0 at step 2k and leaves the block at step Frames - 1 + 2k.
            constexpr int starting = T % kBandSkew == 0 ? T / kBandSkew : -1;
            constexpr int32_t sinceLast = T - (Frames - 1);
            constexpr int leaving =
                sinceLast >= 0 && sinceLast % kBandSkew == 0 ? sinceLast / kBandSkew : -1;
            History& h = now[V];
            // `final` still holds the starting band's history as loaded: it is taken later.
            if constexpr (starting >= first && starting <= last)
                h = blend<lanesOfBand(starting - first)>(final[V], h);
            Doubles lowerOlder = h.y2;
            if constexpr (V > 0) lowerOlder = now[V - 1].y2;
            const Doubles x = T < Frames ? input(V, lowerOlder, h.y2, left + T, right + T)
                                         : inputAfterBlock(V, lowerOlder, h.y2);
            Doubles y;
            if constexpr (vectorsAtWork(T, Frames) <= kFewVectors) {
                y = filterQuickly(coefficients[V], h, x);
                if constexpr (V == kOutputVector && T >= kLastBandLag)
                    write(Lanes::toSingle(y), left + T - kLastBandLag, right + T - kLastBandLag);
            } else {
                const Singles rounded = filter(coefficients[V], h, x);
                if constexpr (V == kOutputVector && T >= kLastBandLag)
                    write(rounded, left + T - kLastBandLag, right + T - kLastBandLag);
                y = Lanes::toDouble(rounded);
            }
            h = History{x, h.x1, y, h.y1};
            if constexpr (leaving >= first && leaving <= last)
                final[V] = blend<lanesOfBand(leaving - first)>(h, final[V]);
        }
    }

    // How many vectors work at step T of a block of Frames frames (see edgeStepOfVector).
    static constexpr int vectorsAtWork(int32_t t, int32_t frames) {
        int working = 0;
        for (int v = 0; v < kVectors; ++v) {
            const int first = v * kBandsPerVector, last = first + kBandsPerVector - 1;
            working += t >= kBandSkew * first && t <= frames + kBandSkew * last;
        }
        return working;
    }
    // Up to this many, a step waits for its chains rather than for the processor's units.
    static constexpr int kFewVectors = 2;

    // Vector v's input once band 0 has left the block: silence for band 0.
    static TARVIC_STEP Doubles inputAfterBlock(int v, Doubles lowerOlder, Doubles older) {
        if (v > 0) return Lanes::shiftOneBand(lowerOlder, older);
        return Lanes::firstBandInput(_mm_setzero_pd(), older);
    }

    // The two lanes of the vector's band `band`, counted from its lowest.
    static constexpr int lanesOfBand(int band) {
        return 3 << (2 * band);
    }

    template <int Chosen>
    static TARVIC_STEP History blend(const History& ifSet, const History& ifClear) {
        return {Lanes::template blend<Chosen>(ifSet.x1, ifClear.x1),
                Lanes::template blend<Chosen>(ifSet.x2, ifClear.x2),
                Lanes::template blend<Chosen>(ifSet.y1, ifClear.y1),
                Lanes::template blend<Chosen>(ifSet.y2, ifClear.y2)};
    }

    Coefficients coefficients[kVectors];
    History now[kVectors];   // the history as of the current step
    History final[kVectors]; // each band's history as of the block's last sample
};

// Each vector holds one or two whole bands: lanes L and R of its lower band, then those of its
// upper band, which with one band per vector is the same band.
template <typename Lanes> SkewedCascade<Lanes>::SkewedCascade(const EqBand* bands) {
    static_assert(kVectors * kBandsPerVector == kBandCount, "every lane holds a band");
    for (int v = 0; v < kVectors; ++v) {
        const EqBand& lower = bands[v * kBandsPerVector];
        const EqBand& upper = bands[v * kBandsPerVector + kBandsPerVector - 1];
        // a0 a1 a2 b0, then b1 b2, lie next to each other in the record.
        const __m128 lowerA = _mm_loadu_ps(&lower.a0), upperA = _mm_loadu_ps(&upper.a0);
        const __m128 lowerB = loadTwoFloats(&lower.b1), upperB = loadTwoFloats(&upper.b1);
        Coefficients& c = coefficients[v];
        c.a0 = Lanes::fromSingles(_mm_shuffle_ps(lowerA, upperA, _MM_SHUFFLE(0, 0, 0, 0)));
        c.a1 = Lanes::fromSingles(_mm_shuffle_ps(lowerA, upperA, _MM_SHUFFLE(1, 1, 1, 1)));
        c.a2 = Lanes::fromSingles(_mm_shuffle_ps(lowerA, upperA, _MM_SHUFFLE(2, 2, 2, 2)));
        c.b0 = Lanes::fromSingles(_mm_shuffle_ps(lowerA, upperA, _MM_SHUFFLE(3, 3, 3, 3)));
        c.b1 = Lanes::fromSingles(_mm_shuffle_ps(lowerB, upperB, _MM_SHUFFLE(0, 0, 0, 0)));
        c.b2 = Lanes::fromSingles(_mm_shuffle_ps(lowerB, upperB, _MM_SHUFFLE(1, 1, 1, 1)));
        c.reciprocal = Lanes::div(Lanes::broadcast(1.0), c.a0); // correctly rounded, as division is
        // Each channel's x1 x2, and its y1 y2, lie next to each other: L1 R1 L2 R2 per band.
        const __m128 lowerX = historyPairs(lower.left.x1, lower.right.x1);
        const __m128 upperX = historyPairs(upper.left.x1, upper.right.x1);
        const __m128 lowerY = historyPairs(lower.left.y1, lower.right.y1);
        const __m128 upperY = historyPairs(upper.left.y1, upper.right.y1);
        const Doubles x1 = Lanes::fromSingles(_mm_movelh_ps(lowerX, upperX));
        const Doubles x2 = Lanes::fromSingles(_mm_movehl_ps(upperX, lowerX));
        const Doubles y1 = Lanes::fromSingles(_mm_movelh_ps(lowerY, upperY));
        const Doubles y2 = Lanes::fromSingles(_mm_movehl_ps(upperY, lowerY));
        // Both from registers: a copy of the stored one would read it back in wider pieces
        // than it was written, which the processor cannot forward from its stores.
        now[v] = History{x1, x2, y1, y2};
        final[v] = History{x1, x2, y1, y2};
    }
}

template <typename Lanes> void SkewedCascade<Lanes>::store(EqBand* bands, EqBand* mirror) const {
    for (int v = 0; v < kVectors; ++v) {
        // Every value was rounded to single where it was made: these conversions are exact.
        const __m128 x1 = Lanes::toSingles(final[v].x1), x2 = Lanes::toSingles(final[v].x2);
        const __m128 y1 = Lanes::toSingles(final[v].y1), y2 = Lanes::toSingles(final[v].y2);
        const int lower = v * kBandsPerVector;
        storeHistory(bands[lower], mirror ? mirror + lower : nullptr, _mm_unpacklo_ps(x1, x2),
                     _mm_unpacklo_ps(y1, y2));
        if (kBandsPerVector == 2)
            storeHistory(bands[lower + 1], mirror ? mirror + lower + 1 : nullptr,
                         _mm_unpackhi_ps(x1, x2), _mm_unpackhi_ps(y1, y2));
    }
}

#undef TARVIC_STEP

} // namespace
