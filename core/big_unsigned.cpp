#include "big_unsigned.h"

#include <cstddef>

#include "digits.h"
#include "limbs.h"
#include "long_decimal.h"

namespace quorvan {
namespace {

// The bits one digit of a power-of-two radix packs into; decimal packs into
// no whole number of bits.
constexpr unsigned packed_bits_per_digit(unsigned radix) noexcept {
  switch (radix) {
    case 2: return 1;
    case 8: return 3;
    case 16: return 4;
    default: return 0;
  }
}

// Packs the bits of each digit from the least significant digit up; a
// digit may straddle two limbs.
std::size_t pack_digits(TextView digits, unsigned bits, Limb* limbs) noexcept {
  std::size_t size = 0;
  Limb limb = 0;
  unsigned filled = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    const char c = digits[i];
    if (c == '_') continue;
    const Limb d = digit_value(c);
    limb |= d << filled;
    filled += bits;
    if (filled >= 64) {
      limbs[size++] = limb;
      filled -= 64;
      limb = filled == 0 ? 0 : d >> (bits - filled);
    }
  }
  if (filled != 0) limbs[size++] = limb;
  return normalised_size(limbs, size);
}

}  // namespace

// The streaming loop: the value of decimal `digits` (digits and `_` only)
// into `limbs`, one for each 19 digits or part of them, by one multiply-add
// pass over the value so far for each chunk, most significant first;
// returns its normalised size. Not in an unnamed namespace: bench/core
// declares it, to time it on its own.
std::size_t decimal_by_passes(TextView digits, Limb* limbs) noexcept {
  std::size_t size = 0;
  const auto take = [&](Limb factor, Limb chunk) {
    const Limb carry = multiply_add(limbs, size, factor, chunk);
    if (carry != 0) limbs[size++] = carry;
  };
  Limb chunk = 0;
  unsigned chunk_digits = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    chunk = chunk * 10 + digit_value(c);
    if (++chunk_digits == kDecimalChunk) {
      take(power_of_ten(kDecimalChunk), chunk);
      chunk = 0;
      chunk_digits = 0;
    }
  }
  if (chunk_digits != 0) take(power_of_ten(chunk_digits), chunk);
  return size;
}

DigitsNeed digits_need(unsigned radix, std::size_t digit_count) noexcept {
  if (radix == 10) {
    // A value of c chunks is below 10^(19 c) < 2^(64 c): one limb a chunk.
    const std::size_t scratch =
        digit_count > kStreamingDigitLimit ? decimal_by_halves_scratch(digit_count) : 0;
    return {decimal_chunk_count(digit_count), scratch};
  }
  // ceil(digit_count * bits / 64), without the product's overflow.
  const std::size_t bits = packed_bits_per_digit(radix);
  const std::size_t rest_bits = digit_count % 64 * bits;
  return {digit_count / 64 * bits + rest_bits / 64 + (rest_bits % 64 != 0 ? 1 : 0), 0};
}

BigUnsigned from_digits(TextView digits, unsigned radix, std::size_t digit_count, Limb* limbs,
                        Limb* scratch) noexcept {
  if (radix != 10) return {limbs, pack_digits(digits, packed_bits_per_digit(radix), limbs)};
  if (digit_count > kStreamingDigitLimit) {
    return {limbs, decimal_by_halves(digits, digit_count, limbs, scratch)};
  }
  return {limbs, decimal_by_passes(digits, limbs)};
}

}  // namespace quorvan
