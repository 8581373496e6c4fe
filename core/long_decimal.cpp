#include "long_decimal.h"

#include <cstddef>
#include <cstdint>

#include "digits.h"
#include "limbs.h"
#include "portable.h"

namespace quorvan {
namespace {

constexpr std::size_t kDirectChunks = 64;        // parts this short convert by multiply-add passes
constexpr std::size_t kKaratsubaThreshold = 32;  // limbs; a shorter factor multiplies by rows
constexpr Limb kChunkBase = power_of_ten(kDecimalChunk);

constexpr std::size_t larger(std::size_t a, std::size_t b) noexcept { return a < b ? b : a; }

void copy_limbs(Limb* to, const Limb* from, std::size_t count) noexcept {
  if (count != 0) copy_bytes(to, from, count * sizeof(Limb));
}
void zero_limbs(Limb* to, std::size_t count) noexcept {
  if (count != 0) zero_bytes(to, count * sizeof(Limb));
}

// a[0..an) += b[0..bn), for an >= bn; returns the carry out of a's top.
Limb add_in_place(Limb* a, std::size_t an, const Limb* b, std::size_t bn) noexcept {
  Limb carry = 0;
  std::size_t i = 0;
  for (; i < bn; ++i) {
    const Words sum = arithmetic::add_with_carry(a[i], b[i], carry);
    a[i] = sum.low;
    carry = sum.high;
  }
  for (; carry != 0 && i < an; ++i) carry = ++a[i] == 0 ? 1 : 0;
  return carry;
}

// a[0..an) -= b[0..bn), for an >= bn and a >= b.
void subtract_in_place(Limb* a, std::size_t an, const Limb* b, std::size_t bn) noexcept {
  Limb borrow = 0;
  std::size_t i = 0;
  for (; i < bn; ++i) {
    const Limb difference = a[i] - b[i];
    const Limb next_borrow = (a[i] < b[i]) | (difference < borrow);
    a[i] = difference - borrow;
    borrow = next_borrow;
  }
  for (; borrow != 0 && i < an; ++i) borrow = a[i]-- == 0 ? 1 : 0;
}

// The scratch `multiply` takes for factors of an >= bn limbs. It follows
// the recursion below, and is never above multiply_scratch(an, an), which
// itself never falls as an grows: so a product's need is bounded by that
// of its longer factor squared.
std::size_t multiply_scratch(std::size_t an, std::size_t bn) noexcept {
  if (bn < kKaratsubaThreshold) return 0;
  if (2 * bn <= an) return 2 * bn + multiply_scratch(bn, bn);
  const std::size_t half = an - an / 2 + 1;  // the longer sum's size
  return 2 * half + multiply_scratch(half, half);
}

// out[0..an + bn) = a[0..an) * b[0..bn), for an >= bn >= 1, in
// multiply_scratch(an, bn) limbs of scratch. `out` overlaps neither factor
// nor the scratch.
void multiply(Limb* out, const Limb* a, std::size_t an, const Limb* b, std::size_t bn,
              Limb* scratch) noexcept {
  if (bn < kKaratsubaThreshold) {
    // By rows, each b[i] times the whole of the longer factor.
    zero_limbs(out, an);
    for (std::size_t i = 0; i < bn; ++i) {
      Limb carry = 0;
      for (std::size_t j = 0; j < an; ++j) {
        const Words product = arithmetic::multiply_add(b[i], a[j], out[i + j], carry);
        out[i + j] = product.low;
        carry = product.high;
      }
      out[i + an] = carry;
    }
    return;
  }
  if (2 * bn <= an) {
    // Unbalanced: the longer factor in pieces as long as the shorter one,
    // each piece's product added in at its offset.
    multiply(out, a, bn, b, bn, scratch);
    zero_limbs(out + 2 * bn, an - bn);
    Limb* piece = scratch;  // 2 bn limbs
    for (std::size_t offset = bn; offset < an; offset += bn) {
      const std::size_t length = an - offset < bn ? an - offset : bn;
      multiply(piece, b, bn, a + offset, length, scratch + 2 * bn);
      add_in_place(out + offset, an + bn - offset, piece, bn + length);
    }
    return;
  }
  // (a1 X + a0)(b1 X + b0) with X = 2^(64 h), from three products of about
  // half the size: a0 b0, a1 b1, and (a0 + a1)(b0 + b1), which less the
  // other two is the middle term a0 b1 + a1 b0.
  const std::size_t h = an / 2;
  const std::size_t a_high = an - h;  // at least h
  const std::size_t b_high = bn - h;  // at least 1, since bn > an / 2
  // The two sums go at the bottom of `out`: the outer products overwrite
  // them only once the middle one is made. They fit, as bn >= 3.
  const std::size_t a_sum_size = a_high + 1;
  const std::size_t b_sum_size = larger(h, b_high) + 1;  // at most a_sum_size
  Limb* a_sum = out;
  Limb* b_sum = out + a_sum_size;
  copy_limbs(a_sum, a + h, a_high);
  a_sum[a_high] = add_in_place(a_sum, a_high, a, h);
  if (b_high >= h) {
    copy_limbs(b_sum, b + h, b_high);
    b_sum[b_high] = add_in_place(b_sum, b_high, b, h);
  } else {
    copy_limbs(b_sum, b, h);
    b_sum[h] = add_in_place(b_sum, h, b + h, b_high);
  }
  Limb* middle = scratch;
  const std::size_t middle_size = a_sum_size + b_sum_size;
  Limb* rest = scratch + middle_size;
  multiply(middle, a_sum, a_sum_size, b_sum, b_sum_size, rest);
  multiply(out, a, h, b, h, rest);                            // a0 b0 in out[0..2h)
  multiply(out + 2 * h, a + h, a_high, b + h, b_high, rest);  // a1 b1 above it
  subtract_in_place(middle, middle_size, out, 2 * h);
  subtract_in_place(middle, middle_size, out + 2 * h, a_high + b_high);
  // The middle term is below 2^(64 (an + 1)), so it fits above h.
  add_in_place(out + h, an + bn - h, middle, normalised_size(middle, middle_size));
}

// The chunk count of the low part when `count` chunks are split: a power
// of two, so that every split needs one of the same few powers of ten, and
// above a quarter of the count and at most half of it. (The largest power of
// two below the count would leave a high part that may be a single chunk,
// and its power of ten, the square of the next one down, would cost about as
// much as converting half the digits.)
std::size_t low_part(std::size_t count) noexcept {
  std::size_t low = 1;
  while (4 * low <= count) low *= 2;
  return low;
}

// 10^(19 * 2^k) for k up to the top split's, each in a slot of 2^k limbs,
// which holds it since 10^19 < 2^64. A chunk count fits a word, so k stays
// below 64.
struct PowersOfTen {
  const Limb* power[64];
  std::size_t size[64];
};

// The scratch convert_chunks takes for `count` chunks: the most that either
// part's conversion takes, or the product of `count` limbs and its
// multiplication, whose longer factor has at most `high` limbs (the power
// has at most `low`). A power of two splits into equal parts, so this
// recursion follows one chain of them at each level of the other.
std::size_t convert_scratch(std::size_t count) noexcept {
  if (count <= kDirectChunks) return count;
  const std::size_t low = low_part(count);
  const std::size_t high = count - low;  // at least `low`
  std::size_t need = larger(convert_scratch(high), count + multiply_scratch(high, high));
  if (low != high) need = larger(need, convert_scratch(low));
  return need;
}

// Replaces chunks[0..count), base-10^19 digits least significant first, by
// the limbs of their value, zero above its top (a value of `count` chunks
// fits `count` limbs). Each level of the recursion leaves at most three
// quarters of the count, so its depth stays small.
void convert_chunks(Limb* chunks, std::size_t count, const PowersOfTen& powers,
                    Limb* scratch) noexcept {
  if (count <= kDirectChunks) {
    // Horner's rule from the top chunk down, in scratch, then back.
    std::size_t size = 0;
    for (std::size_t i = count; i-- > 0;) {
      const Limb carry = multiply_add(scratch, size, kChunkBase, chunks[i]);
      if (carry != 0) scratch[size++] = carry;
    }
    copy_limbs(chunks, scratch, size);
    zero_limbs(chunks + size, count - size);
    return;
  }
  unsigned k = 0;
  const std::size_t low = low_part(count);
  while ((std::size_t{1} << k) < low) ++k;
  convert_chunks(chunks, low, powers, scratch);
  Limb* high = chunks + low;
  convert_chunks(high, count - low, powers, scratch);
  const std::size_t high_size = normalised_size(high, count - low);
  if (high_size == 0) return;  // the value is the low part's, already in place

  // value = high * 10^(19 low) + low, made in scratch and copied back.
  Limb* value = scratch;
  const Limb* power = powers.power[k];
  const std::size_t power_size = powers.size[k];
  if (high_size >= power_size) {
    multiply(value, high, high_size, power, power_size, scratch + count);
  } else {
    multiply(value, power, power_size, high, high_size, scratch + count);
  }
  zero_limbs(value + high_size + power_size, count - high_size - power_size);
  add_in_place(value, count, chunks, normalised_size(chunks, low));
  copy_limbs(chunks, value, count);
}

// The powers' slots, 1 + 2 + ... + 2^k limbs for the top split's k.
std::size_t powers_room(std::size_t count) noexcept { return 2 * low_part(count) - 1; }

}  // namespace

std::size_t decimal_by_halves_scratch(std::size_t digit_count) noexcept {
  const std::size_t count = decimal_chunk_count(digit_count);
  return powers_room(count) + convert_scratch(count);
}

std::size_t decimal_by_halves(TextView digits, std::size_t digit_count, Limb* limbs,
                              Limb* scratch) noexcept {
  // Chunks from the least significant end, read from the most significant:
  // they fill from the top down, and the first one read holds what is left
  // over, 1 to 19 digits.
  const std::size_t count = decimal_chunk_count(digit_count);
  std::size_t next = count;
  unsigned chunk_size = static_cast<unsigned>((digit_count - 1) % kDecimalChunk) + 1;
  unsigned chunk_digits = 0;
  Limb chunk = 0;
  for (const char c : digits) {
    if (c == '_') continue;
    chunk = chunk * 10 + digit_value(c);
    if (++chunk_digits == chunk_size) {
      limbs[--next] = chunk;
      chunk = 0;
      chunk_digits = 0;
      chunk_size = kDecimalChunk;
    }
  }

  // Each power the square of the one before, made once for every split.
  PowersOfTen powers{};
  Limb* slot = scratch;
  Limb* work = scratch + powers_room(count);
  slot[0] = kChunkBase;
  powers.power[0] = slot;
  powers.size[0] = 1;
  const std::size_t top = low_part(count);
  for (std::size_t k = 1, slot_size = 2; slot_size <= top; ++k, slot_size *= 2) {
    slot += slot_size / 2;
    const std::size_t n = powers.size[k - 1];
    multiply(slot, powers.power[k - 1], n, powers.power[k - 1], n, work);
    powers.power[k] = slot;
    powers.size[k] = normalised_size(slot, 2 * n);
  }
  convert_chunks(limbs, count, powers, work);
  return normalised_size(limbs, count);
}

}  // namespace quorvan
