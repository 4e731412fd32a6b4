// When the product with the reciprocal of a0 may round to single differently from the quotient
// by a0, which the plain loop takes.
//
// The quotient by a0 is taken as the product with the correctly rounded reciprocal, which lies
// within a few units in the last place of the correctly rounded quotient. Rounding either to
// single gives the same float unless a rounding boundary of single lies between them: that needs
// the product within a few double units of a point halfway between two floats, or in the range
// where floats are subnormal. Such a lane is rare; its vector then takes the true division.
//
// The test reads the two 32-bit halves of each double lane at once. Each half is masked, offset
// and compared, signed, against a limit:
// - low half: the 29 bits that single precision drops; within kMidpointMargin units of
//   0x10000000 (halfway between two floats) is too close. The product lies within 7 units of
//   the quotient, binade steps included.
// - high half: sign dropped; from 1 to below the bits of 2^-125, where floats are subnormal or
//   about to be (0 itself is exact: a zero sum gives a zero product and a zero quotient).
//
// Where the output is rounded to single on its bits (roundToSingle in the lanes), lanes from
// 2^127 on are suspect too, infinities and NaNs with them: their single may overflow. The high
// half is then also compared, masked but without the offset, against kAboveLimit; a low half,
// masked to 29 bits, never exceeds it.
#pragma once

#include <cstdint>

namespace rounding_check {

constexpr int64_t kMidpointMargin = 32;

constexpr int64_t halves(uint32_t high, uint32_t low) {
    return int64_t((uint64_t(high) << 32) | low);
}

constexpr int64_t kKeep = halves(0x7FFFFFFF, 0x1FFFFFFF);
constexpr int64_t kOffset = halves(0x7FFFFFFF, 0x70000000 + kMidpointMargin);
constexpr int64_t kLimit = halves(0x80000000u + 0x381FFFFF, 0x80000000u + 2 * kMidpointMargin + 1);
constexpr int64_t kAboveLimit = halves(0x47DFFFFF, 0x7FFFFFFF);

// The checks on a vector of products, for each kernel's lanes (see lanes_*.h). Compiled into
// each kernel's file with its own machine flags: internal linkage.
namespace {
// The lanes whose product may round to single apart from the quotient.
template <typename Lanes> typename Lanes::Mask suspects(typename Lanes::Doubles product) {
    return Lanes::halvesBelow(product, kKeep, kOffset, kLimit);
}

template <typename Lanes> bool mayRoundApart(typename Lanes::Doubles product) {
    return Lanes::any(suspects<Lanes>(product));
}

// The same where the output is rounded on its bits: from 2^127 on too.
template <typename Lanes> bool mayRoundApartOnBits(typename Lanes::Doubles product) {
    return Lanes::any(
        Lanes::either(suspects<Lanes>(product), Lanes::halvesAbove(product, kKeep, kAboveLimit)));
}
} // namespace

} // namespace rounding_check
