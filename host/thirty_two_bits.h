// A 64-bit host passes sizes and modes as pointer-sized values. Cast to 32 bits, a size of
// 2^32 + 13824 would pass for 13824; a value that does not fit is refused instead.
#pragma once

#include <cstdint>
#include <limits>

constexpr bool fitsInThirtyTwoBits(intptr_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

// A chunk size as the effect's chunk operations take it; one beyond 32 bits becomes -1, which
// matches no chunk, so nothing is loaded and the answer is 0.
constexpr int32_t chunkSizeOf(intptr_t value) {
    return fitsInThirtyTwoBits(value) ? static_cast<int32_t>(value) : -1;
}
