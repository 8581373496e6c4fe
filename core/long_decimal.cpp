#include "long_decimal.h"

#include <cstddef>
#include <cstdint>

#include "digits.h"
#include "limbs.h"
#include "portable.h"

namespace quorvan {
namespace {

constexpr std::size_t kDirectChunks = 64;        // halves this short are converted by passes
constexpr std::size_t kKaratsubaThreshold = 32;  // limbs; below this, schoolbook

// a += b * 2^(64 * shift)
void add_shifted(Limbs& a, const std::uint64_t* b, std::size_t b_size, std::size_t shift) {
  a.grow_to(shift + b_size);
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

Limbs multiply(const std::uint64_t* a, std::size_t a_size, const std::uint64_t* b,
               std::size_t b_size) {
  if (a_size < b_size) return multiply(b, b_size, a, a_size);  // `a` is the longer below
  Limbs out;
  if (b_size == 0) return out;
  if (b_size < kKaratsubaThreshold) {
    out = Limbs(a_size + b_size);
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
      const std::size_t part_size = a_size - offset < b_size ? a_size - offset : b_size;
      const Limbs part = multiply(a + offset, part_size, b, b_size);
      add_shifted(out, part.data(), part.size(), offset);
    }
  } else {
    // (a1 X + a0)(b1 X + b0) with X = 2^(64 h): three half-size products.
    const std::size_t h = a_size / 2;  // below b_size, so both have a high part
    out = multiply(a, h, b, h);
    const Limbs high = multiply(a + h, a_size - h, b + h, b_size - h);
    Limbs a_sum(View<std::uint64_t>(a, h));
    add_shifted(a_sum, a + h, a_size - h, 0);
    Limbs b_sum(View<std::uint64_t>(b, h));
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

// 10^(19 * 2^k) for k below `count`, extended as needed. A chunk count
// fits a word, so k stays below 64.
struct PowersOfTen {
  Limbs power[64];
  std::size_t count;
};

// The value of `count` base-10^19 chunks, least significant first. The
// recursion halves the chunk count at each level, so its depth is below 64.
Limbs convert_chunks(const std::uint64_t* chunks, std::size_t count, PowersOfTen& powers) {
  if (count <= kDirectChunks) {
    Limbs value;
    value.reserve(count + 1);
    for (std::size_t i = count; i-- > 0;)
      multiply_add(value, power_of_ten(kDecimalChunk), chunks[i]);
    trim(value);
    return value;
  }
  // The low part is the largest power of two of chunks below `count`.
  unsigned k = 0;
  while ((std::size_t{2} << k) < count) ++k;
  const std::size_t low_count = std::size_t{1} << k;
  while (powers.count <= k) {
    const Limbs& last = powers.power[powers.count - 1];
    powers.power[powers.count] = multiply(last.data(), last.size(), last.data(), last.size());
    ++powers.count;
  }
  const Limbs high = convert_chunks(chunks + low_count, count - low_count, powers);
  const Limbs& power = powers.power[k];
  Limbs value = multiply(high.data(), high.size(), power.data(), power.size());
  const Limbs low = convert_chunks(chunks, low_count, powers);
  add_shifted(value, low.data(), low.size(), 0);
  trim(value);
  return value;
}

}  // namespace

// Long decimal digit strings: cut into 19-digit chunks from the least
// significant end, then converted by halves. Not valid for a non-digit.
LimbsReading decimal_by_halves(TextView digits) {
  std::size_t digit_count = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    if (digit_value(c) >= 10) return {false, {}};
    ++digit_count;
  }
  // Read from the most significant end, so the chunks fill from the top
  // down; the first chunk read holds what is left over, 1 to 19 digits.
  Limbs chunks((digit_count + kDecimalChunk - 1) / kDecimalChunk);
  std::size_t next = chunks.size();
  unsigned chunk_size = static_cast<unsigned>((digit_count - 1) % kDecimalChunk) + 1;
  unsigned chunk_digits = 0;
  std::uint64_t chunk = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    chunk = chunk * 10 + digit_value(c);
    if (++chunk_digits == chunk_size) {
      chunks[--next] = chunk;
      chunk = 0;
      chunk_digits = 0;
      chunk_size = kDecimalChunk;
    }
  }
  PowersOfTen powers{};
  powers.power[0] = Limbs(1, power_of_ten(kDecimalChunk));
  powers.count = 1;
  return {true, convert_chunks(chunks.data(), chunks.size(), powers)};
}

}  // namespace quorvan
