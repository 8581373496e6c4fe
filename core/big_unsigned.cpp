#include "big_unsigned.h"

#include <algorithm>

#include "digits.h"

namespace quorvan {
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr unsigned kDecimalChunk = 19;  // 10^19 is the largest power of ten below 2^64

constexpr std::uint64_t power_of_ten(unsigned exponent) noexcept {
  std::uint64_t p = 1;
  for (unsigned i = 0; i < exponent; ++i) p *= 10;
  return p;
}

constexpr unsigned bits_per_digit(unsigned radix) noexcept {
  switch (radix) {
    case 2: return 1;
    case 8: return 3;
    case 16: return 4;
    default: return 0;
  }
}

constexpr unsigned count_leading_zeros(std::uint64_t x) noexcept {
  return static_cast<unsigned>(__builtin_clzll(x));  // x is never 0 here
}

}  // namespace

BigUnsigned::BigUnsigned(std::uint64_t value) {
  if (value != 0) limbs_.push_back(value);
}

std::optional<BigUnsigned> BigUnsigned::from_digits(std::string_view digits, unsigned radix) {
  BigUnsigned result;
  if (const unsigned bits = bits_per_digit(radix); bits != 0) {
    // Pack from the least significant digit up; a digit may straddle two limbs.
    result.limbs_.reserve(digits.size() * bits / 64 + 1);
    std::uint64_t limb = 0;
    unsigned filled = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      if (*it == '_') continue;
      const std::uint64_t d = digit_value(*it);
      if (d >= radix) return std::nullopt;
      limb |= d << filled;
      filled += bits;
      if (filled >= 64) {
        result.limbs_.push_back(limb);
        filled -= 64;
        limb = filled == 0 ? 0 : d >> (bits - filled);
      }
    }
    if (filled != 0) result.limbs_.push_back(limb);
    result.normalise();
    return result;
  }
  if (radix != 10) return std::nullopt;

  result.limbs_.reserve(digits.size() / kDecimalChunk + 1);
  std::uint64_t chunk = 0;
  unsigned chunk_digits = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    const std::uint64_t d = digit_value(c);
    if (d >= 10) return std::nullopt;
    chunk = chunk * 10 + d;
    if (++chunk_digits == kDecimalChunk) {
      result.multiply_add(power_of_ten(kDecimalChunk), chunk);
      chunk = 0;
      chunk_digits = 0;
    }
  }
  if (chunk_digits != 0) result.multiply_add(power_of_ten(chunk_digits), chunk);
  return result;
}

void BigUnsigned::multiply_add(std::uint64_t factor, std::uint64_t addend) {
  std::uint64_t carry = addend;
  for (auto& limb : limbs_) {
    const Wide product = static_cast<Wide>(limb) * factor + carry;
    limb = static_cast<std::uint64_t>(product);
    carry = static_cast<std::uint64_t>(product >> 64);
  }
  if (carry != 0) limbs_.push_back(carry);
}

std::uint64_t BigUnsigned::divide_in_place(std::uint64_t divisor) noexcept {
  Wide remainder = 0;
  for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
    const Wide current = (remainder << 64) | *it;
    *it = static_cast<std::uint64_t>(current / divisor);
    remainder = current % divisor;
  }
  normalise();
  return static_cast<std::uint64_t>(remainder);
}

void BigUnsigned::normalise() noexcept {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

std::uint64_t BigUnsigned::bit_length() const noexcept {
  if (limbs_.empty()) return 0;
  return 64 * (static_cast<std::uint64_t>(limbs_.size()) - 1) +
         (64 - count_leading_zeros(limbs_.back()));
}

std::vector<std::uint8_t> BigUnsigned::to_big_endian_bytes() const {
  if (limbs_.empty()) return {0};
  const std::uint64_t count = (bit_length() + 7) / 8;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
  // bytes[count - 1 - k] is byte k counted from the least significant end.
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    bytes[bytes.size() - 1 - k] = static_cast<std::uint8_t>(limbs_[k / 8] >> (8 * (k % 8)));
  }
  return bytes;
}

std::string BigUnsigned::to_decimal() const {
  if (limbs_.empty()) return "0";
  BigUnsigned rest = *this;
  std::string out;
  while (!rest.is_zero()) {
    std::uint64_t chunk = rest.divide_in_place(power_of_ten(kDecimalChunk));
    const bool last = rest.is_zero();
    for (unsigned i = 0; i < kDecimalChunk && (!last || chunk != 0); ++i) {
      out.push_back(static_cast<char>('0' + chunk % 10));
      chunk /= 10;
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace quorvan
