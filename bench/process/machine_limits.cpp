// What the machine allows at best: the throughput of double-precision division at each
// vector width the processor has, and the latency of one plain biquad step, in which the
// next step cannot start before the previous one's rounded output exists.
#include <benchmark/benchmark.h>
#include <immintrin.h>

#include "bench/process/bench_names.h"
#include "tests/engine/plain_cascade.h"

namespace {
// Independent divisions in flight, more than the divider can overlap.
constexpr int kInFlight = 8;

void countDivisions(benchmark::State& state, int lanes) {
    state.counters[kPerDivisionCounter] =
        benchmark::Counter(kInFlight * lanes, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

// The numerators pass through an empty asm each round, so the compiler can neither hoist the
// divisions out of the loop nor drop them. A macro rather than a function: the division must be
// compiled inside each caller, for the caller's instruction set.
#define DIVIDE_REPEATEDLY(Vector, state, one, divisor)                                             \
    do {                                                                                           \
        Vector numerators[kInFlight];                                                              \
        for (Vector & n : numerators)                                                              \
            n = (one);                                                                             \
        const Vector d = (divisor);                                                                \
        for (auto _ : (state)) {                                                                   \
            for (Vector & n : numerators) {                                                        \
                asm volatile("" : "+x"(n));                                                        \
                const Vector quotient = n / d;                                                     \
                asm volatile("" : : "x"(quotient));                                                \
            }                                                                                      \
        }                                                                                          \
    } while (false)

void DivisionThroughput_Scalar(benchmark::State& state) {
    DIVIDE_REPEATEDLY(double, state, 1.25, 1.0000001);
    countDivisions(state, 1);
}

void DivisionThroughput_Sse2(benchmark::State& state) {
    DIVIDE_REPEATEDLY(__m128d, state, _mm_set1_pd(1.25), _mm_set1_pd(1.0000001));
    countDivisions(state, 2);
}

__attribute__((target("avx2"))) void DivisionThroughput_Avx2(benchmark::State& state) {
    if (!__builtin_cpu_supports("avx2")) return state.SkipWithError("no AVX2 here");
    DIVIDE_REPEATEDLY(__m256d, state, _mm256_set1_pd(1.25), _mm256_set1_pd(1.0000001));
    _mm256_zeroupper();
    countDivisions(state, 4);
}

__attribute__((target("avx512f"))) void DivisionThroughput_Avx512(benchmark::State& state) {
    if (!__builtin_cpu_supports("avx512f")) return state.SkipWithError("no AVX-512 here");
    DIVIDE_REPEATEDLY(__m512d, state, _mm512_set1_pd(1.25), _mm512_set1_pd(1.0000001));
    _mm256_zeroupper();
    countDivisions(state, 8);
}

constexpr int kSteps = 1000;

void countSteps(benchmark::State& state) {
    state.counters[kPerStepCounter] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A 1 kHz band at 48 kHz fed a constant, so every value stays an ordinary normal number.
EqBand latencyBand() {
    EqBand band{};
    band.gain = 6.0f;
    band.q = 2.0f;
    band.frequency = 1000.0f;
    designBand(band, 48000.0f);
    return band;
}

// One chain of plain steps, each waiting for the previous output.
void BiquadStepLatency(benchmark::State& state) {
    const EqBand band = latencyBand();
    ChannelHistory history{};
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i)
            plain::filterSample(band, history, 0.25f);
        benchmark::DoNotOptimize(history);
    }
    countSteps(state);
}

// The same chain as the cascade's kernels take it: fused multiply-adds and the product with
// the reciprocal in place of the division. This sets the floor of that design, as each chain
// advances one step per stereo frame.
__attribute__((target("fma"))) void ReciprocalStepLatency(benchmark::State& state) {
    if (!__builtin_cpu_supports("fma")) return state.SkipWithError("no FMA here");
    const EqBand band = latencyBand();
    const double b0 = band.b0, b1 = band.b1, b2 = band.b2, a1 = band.a1, a2 = band.a2;
    const double reciprocal = 1.0 / double(band.a0);
    const double x = 0.25;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (auto _ : state) {
        for (int i = 0; i < kSteps; ++i) {
            double sum = __builtin_fma(b0, x, b1 * x1);
            sum = __builtin_fma(b2, x2, sum);
            sum = __builtin_fma(-a1, y1, sum);
            sum = __builtin_fma(-a2, y2, sum);
            const double y = double(float(sum * reciprocal));
            x2 = x1, x1 = x, y2 = y1, y1 = y;
        }
        benchmark::DoNotOptimize(y1);
    }
    countSteps(state);
}
} // namespace

BENCHMARK(DivisionThroughput_Scalar);
BENCHMARK(DivisionThroughput_Sse2);
BENCHMARK(DivisionThroughput_Avx2);
BENCHMARK(DivisionThroughput_Avx512);
BENCHMARK(BiquadStepLatency);
BENCHMARK(ReciprocalStepLatency);
