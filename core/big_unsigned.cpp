#include "big_unsigned.h"

#include <algorithm>
#include <utility>

#include "digits.h"
#include "portable.h"

namespace quorvan {
namespace {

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

// Decimal digit strings up to this long convert by one multiply-add pass
// per 19-digit chunk, in a single streaming loop. Longer ones are split in
// halves joined by Karatsuba products: measured here, the split pays from
// about 2 * 10^4 digits and is 1.5 times faster at 10^5, 3 times at 10^6.
constexpr std::size_t kStreamingDigitLimit = 20'000;
constexpr std::size_t kDirectChunks = 64;  // halves this short are converted by passes
constexpr std::size_t kKaratsubaThreshold = 32;  // limbs; below this, schoolbook

using Limbs = std::vector<std::uint64_t>;

void trim(Limbs& a) noexcept {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

void multiply_add(Limbs& a, std::uint64_t factor, std::uint64_t addend) {
  std::uint64_t carry = addend;
  for (auto& limb : a) {
    const Words product = arithmetic::multiply_add(limb, factor, carry, 0);
    limb = product.low;
    carry = product.high;
  }
  if (carry != 0) a.push_back(carry);
}

// a += b * 2^(64 * shift)
void add_shifted(Limbs& a, const std::uint64_t* b, std::size_t b_size, std::size_t shift) {
  if (a.size() < shift + b_size) a.resize(shift + b_size, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < b_size; ++i) {
    const Words sum = arithmetic::add_with_carry(a[shift + i], b[i], carry);
    a[shift + i] = sum.low;
    carry = sum.high;
  }
  for (std::size_t k = shift + b_size; carry != 0; ++k) {
    if (k == a.size()) {
      a.push_back(carry);
      break;
    }
    carry = ++a[k] == 0 ? 1 : 0;
  }
}

// a -= b, for a >= b, both without zero limbs at the top.
void subtract(Limbs& a, const Limbs& b) noexcept {
  std::uint64_t borrow = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const std::uint64_t difference = a[i] - b[i];
    const std::uint64_t next_borrow = (a[i] < b[i]) | (difference < borrow);
    a[i] = difference - borrow;
    borrow = next_borrow;
  }
  for (std::size_t i = b.size(); borrow != 0 && i < a.size(); ++i) borrow = a[i]-- == 0 ? 1 : 0;
  trim(a);
}

Limbs multiply(const std::uint64_t* a, std::size_t a_size, const std::uint64_t* b, std::size_t b_size) {
  if (a_size < b_size) {
    std::swap(a, b);
    std::swap(a_size, b_size);
  }
  Limbs out;
  if (b_size == 0) return out;
  if (b_size < kKaratsubaThreshold) {
    out.assign(a_size + b_size, 0);
    for (std::size_t i = 0; i < b_size; ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < a_size; ++j) {
        const Words product = arithmetic::multiply_add(b[i], a[j], out[i + j], carry);
        out[i + j] = product.low;
        carry = product.high;
      }
      out[i + a_size] = carry;
    }
  } else if (2 * b_size <= a_size) {
    // Unbalanced: the longer factor in pieces as long as the shorter one.
    for (std::size_t offset = 0; offset < a_size; offset += b_size) {
      const Limbs part = multiply(a + offset, std::min(b_size, a_size - offset), b, b_size);
      add_shifted(out, part.data(), part.size(), offset);
    }
  } else {
    // (a1 X + a0)(b1 X + b0) with X = 2^(64 h): three half-size products.
    const std::size_t h = a_size / 2;  // below b_size, so both have a high part
    out = multiply(a, h, b, h);
    const Limbs high = multiply(a + h, a_size - h, b + h, b_size - h);
    Limbs a_sum(a, a + h);
    add_shifted(a_sum, a + h, a_size - h, 0);
    Limbs b_sum(b, b + h);
    add_shifted(b_sum, b + h, b_size - h, 0);
    Limbs middle = multiply(a_sum.data(), a_sum.size(), b_sum.data(), b_sum.size());
    trim(out);
    subtract(middle, out);
    subtract(middle, high);
    add_shifted(out, middle.data(), middle.size(), h);
    add_shifted(out, high.data(), high.size(), 2 * h);
  }
  trim(out);
  return out;
}

// The value of `count` base-10^19 chunks, least significant first.
// `powers[k]` is 10^(19 * 2^k), extended here as needed. The recursion
// halves the chunk count at each level, so its depth is below 64.
Limbs convert_chunks(const std::uint64_t* chunks, std::size_t count, std::vector<Limbs>& powers) {
  if (count <= kDirectChunks) {
    Limbs value;
    value.reserve(count + 1);
    for (std::size_t i = count; i-- > 0;) multiply_add(value, power_of_ten(kDecimalChunk), chunks[i]);
    trim(value);
    return value;
  }
  // The low part is the largest power of two of chunks below `count`.
  unsigned k = 0;
  while ((std::size_t{2} << k) < count) ++k;
  const std::size_t low_count = std::size_t{1} << k;
  while (powers.size() <= k) {
    const Limbs& last = powers.back();
    powers.push_back(multiply(last.data(), last.size(), last.data(), last.size()));
  }
  const Limbs high = convert_chunks(chunks + low_count, count - low_count, powers);
  Limbs value = multiply(high.data(), high.size(), powers[k].data(), powers[k].size());
  const Limbs low = convert_chunks(chunks, low_count, powers);
  add_shifted(value, low.data(), low.size(), 0);
  trim(value);
  return value;
}

// Long decimal digit strings: cut into 19-digit chunks from the least
// significant end, then converted by halves. Nothing for a non-digit.
std::optional<Limbs> decimal_by_halves(std::string_view digits) {
  std::string plain;
  plain.reserve(digits.size());
  for (const char c : digits) {
    if (c == '_') continue;
    if (digit_value(c) >= 10) return std::nullopt;
    plain.push_back(c);
  }
  std::vector<std::uint64_t> chunks;
  chunks.reserve(plain.size() / kDecimalChunk + 1);
  for (std::size_t end = plain.size(); end > 0;) {
    const std::size_t begin = end > kDecimalChunk ? end - kDecimalChunk : 0;
    std::uint64_t chunk = 0;
    for (std::size_t i = begin; i < end; ++i) chunk = chunk * 10 + digit_value(plain[i]);
    chunks.push_back(chunk);
    end = begin;
  }
  std::vector<Limbs> powers = {Limbs{power_of_ten(kDecimalChunk)}};
  return convert_chunks(chunks.data(), chunks.size(), powers);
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
    trim(result.limbs_);
    return result;
  }
  if (radix != 10) return std::nullopt;

  if (digits.size() > kStreamingDigitLimit) {
    std::optional<Limbs> limbs = decimal_by_halves(digits);
    if (!limbs) return std::nullopt;
    result.limbs_ = std::move(*limbs);
    return result;
  }
  result.limbs_.reserve(digits.size() / kDecimalChunk + 1);
  std::uint64_t chunk = 0;
  unsigned chunk_digits = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    const std::uint64_t d = digit_value(c);
    if (d >= 10) return std::nullopt;
    chunk = chunk * 10 + d;
    if (++chunk_digits == kDecimalChunk) {
      multiply_add(result.limbs_, power_of_ten(kDecimalChunk), chunk);
      chunk = 0;
      chunk_digits = 0;
    }
  }
  if (chunk_digits != 0) multiply_add(result.limbs_, power_of_ten(chunk_digits), chunk);
  return result;
}

std::uint64_t BigUnsigned::divide_in_place(std::uint64_t divisor) noexcept {
  std::uint64_t remainder = 0;
  for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
    const Division step = arithmetic::divide(remainder, *it, divisor);
    *it = step.quotient;
    remainder = step.remainder;
  }
  trim(limbs_);
  return remainder;
}

std::uint64_t BigUnsigned::bit_length() const noexcept {
  if (limbs_.empty()) return 0;
  return 64 * (static_cast<std::uint64_t>(limbs_.size()) - 1) +
         (64 - arithmetic::count_leading_zeros(limbs_.back()));  // the top limb is never 0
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
