// The processor's floating-point mode that the filter's exact arithmetic needs, for one scope.
//
// Hosts often run their audio threads with flush-to-zero and denormals-are-zero set, and a few
// change the rounding direction; under either, subnormal values would be flushed or sums
// rounded otherwise than the filter is defined. For its scope the guard sets round to nearest,
// no flush-to-zero, no denormals-are-zero and every exception masked, and at its end gives the
// caller's mode back as it was. The register is written only when the caller's mode differs.
#pragma once

#include <xmmintrin.h>

class ExactFloatMode {
  public:
    ExactFloatMode() noexcept : callers(_mm_getcsr()) {
        if ((callers & ~kStickyFlags) != kExact) _mm_setcsr(kExact | (callers & kStickyFlags));
    }
    ~ExactFloatMode() {
        if ((callers & ~kStickyFlags) != kExact) _mm_setcsr(callers);
    }
    ExactFloatMode(const ExactFloatMode&) = delete;
    ExactFloatMode& operator=(const ExactFloatMode&) = delete;

  private:
    // MXCSR: bits 0 to 5 are the exception flags, which record and set no mode; 0x1F80 masks
    // every exception with round to nearest and neither flush-to-zero (bit 15) nor
    // denormals-are-zero (bit 6).
    static constexpr unsigned kStickyFlags = 0x3F;
    static constexpr unsigned kExact = 0x1F80;

    const unsigned callers;
};
