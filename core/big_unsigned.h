// A non-negative integer of any size, in memory its caller owns: 64-bit
// limbs, least significant first, normalised (no zero limb at the top, so
// zero has none). Built from digits into room the caller made beforehand,
// as digits_need says, so building can never fail for want of memory.
#ifndef QUORVAN_BIG_UNSIGNED_H
#define QUORVAN_BIG_UNSIGNED_H

#include <cstddef>
#include <cstdint>

#include "limbs.h"
#include "view.h"

namespace quorvan {

struct BigUnsigned {
  const Limb* limbs;
  std::size_t size;

  // The number of significant bits; 0 for zero.
  std::uint64_t bit_length() const noexcept;

  // The value's lowest `count` bytes, big-endian, into `out`: right-aligned
  // in zeros when `count` is more than the value needs.
  void write_big_endian(std::uint8_t* out, std::size_t count) const noexcept;
};

// The fewest bytes that hold `bits` significant bits, and 1 for zero.
constexpr std::uint64_t minimal_byte_count(std::uint64_t bits) noexcept {
  return bits == 0 ? 1 : bits / 8 + (bits % 8 != 0 ? 1 : 0);
}

// What building the value of `digit_count` digits of `radix` takes: room
// for its limbs, and scratch beside them, both in limbs. Neither is above
// the digit count plus one, so neither overflows a size.
struct DigitsNeed {
  std::size_t limbs;
  std::size_t scratch;
};
DigitsNeed digits_need(unsigned radix, std::size_t digit_count) noexcept;

// The value of `digits` in `radix` (2, 8, 10 or 16) as the integer rule
// found them: digits of that radix and `_` separators only, `digit_count`
// of them digits, at least one. Written into `limbs` and worked out in
// `scratch`, which hold what digits_need gave for the same radix and count.
// Radix 2, 8 and 16 pack bits directly, in time linear in the digits; radix
// 10 takes 19 digits per multiply-add pass, and past kStreamingDigitLimit
// digits splits them in halves joined by Karatsuba products (about N^1.6).
BigUnsigned from_digits(TextView digits, unsigned radix, std::size_t digit_count, Limb* limbs,
                        Limb* scratch) noexcept;

// Decimal digit strings up to this many digits convert by one multiply-add
// pass per 19-digit chunk, a single streaming loop; longer ones by halves
// (long_decimal.h). Measured here (bench/core/compare, the `decimal/`
// family), the two are even at 10^4 digits, and halves take 9% fewer
// instructions at 1.5 * 10^4, 15% at 2 * 10^4.
inline constexpr std::size_t kStreamingDigitLimit = 15'000;

}  // namespace quorvan

#endif  // QUORVAN_BIG_UNSIGNED_H
