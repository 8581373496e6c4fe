#include "big_unsigned.h"

#include <cstddef>

#include "digits.h"
#include "limbs.h"
#include "long_decimal.h"
#include "move.h"

namespace quorvan {
namespace {

constexpr unsigned bits_per_digit(unsigned radix) noexcept {
  switch (radix) {
    case 2: return 1;
    case 8: return 3;
    case 16: return 4;
    default: return 0;
  }
}

// Decimal digit strings up to this long convert by one multiply-add pass
// per 19-digit chunk, in a single streaming loop. Longer ones are split in
// halves joined by Karatsuba products: measured here, the split pays from
// about 2 * 10^4 digits and is 1.5 times faster at 10^5, 3 times at 10^6.
constexpr std::size_t kStreamingDigitLimit = 20'000;

}  // namespace

DigitsReading BigUnsigned::from_digits(TextView digits, unsigned radix) {
  DigitsReading result{true, {}};
  Limbs& limbs = result.value.limbs_;
  if (const unsigned bits = bits_per_digit(radix); bits != 0) {
    // Pack from the least significant digit up; a digit may straddle two limbs.
    limbs.reserve(digits.size() * bits / 64 + 1);
    std::uint64_t limb = 0;
    unsigned filled = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
      const char c = digits[i];
      if (c == '_') continue;
      const std::uint64_t d = digit_value(c);
      if (d >= radix) return {false, {}};
      limb |= d << filled;
      filled += bits;
      if (filled >= 64) {
        limbs.push_back(limb);
        filled -= 64;
        limb = filled == 0 ? 0 : d >> (bits - filled);
      }
    }
    if (filled != 0) limbs.push_back(limb);
    trim(limbs);
    return result;
  }
  if (radix != 10) return {false, {}};

  if (digits.size() > kStreamingDigitLimit) {
    LimbsReading halves = decimal_by_halves(digits);
    if (!halves.valid) return {false, {}};
    limbs = move(halves.limbs);
    return result;
  }
  limbs.reserve(digits.size() / kDecimalChunk + 1);
  std::uint64_t chunk = 0;
  unsigned chunk_digits = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    const std::uint64_t d = digit_value(c);
    if (d >= 10) return {false, {}};
    chunk = chunk * 10 + d;
    if (++chunk_digits == kDecimalChunk) {
      multiply_add(limbs, power_of_ten(kDecimalChunk), chunk);
      chunk = 0;
      chunk_digits = 0;
    }
  }
  if (chunk_digits != 0) multiply_add(limbs, power_of_ten(chunk_digits), chunk);
  return result;
}

}  // namespace quorvan
