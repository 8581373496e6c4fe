// Natural numbers as 64-bit limbs, least significant first, in memory the
// caller hands in, and the steps on them that both decimal conversions take.
// Like a low-level multiple-precision layer, every function here takes
// pointers and sizes, allocates nothing and cannot fail: its caller has made
// room for the result, as each function's comment says how much.
#ifndef QUORVAN_LIMBS_H
#define QUORVAN_LIMBS_H

#include <cstddef>
#include <cstdint>

#include "portable.h"

namespace quorvan {

using Limb = std::uint64_t;

inline constexpr unsigned kDecimalChunk = 19;  // 10^19 is the largest power of ten below 2^64

constexpr Limb power_of_ten(unsigned exponent) noexcept {
  Limb p = 1;
  for (unsigned i = 0; i < exponent; ++i) p *= 10;
  return p;
}

// The size of a[0..size) less its zero limbs at the top.
inline std::size_t normalised_size(const Limb* a, std::size_t size) noexcept {
  while (size != 0 && a[size - 1] == 0) --size;
  return size;
}

// a[0..size) = a * factor + addend, returning the limb that carries out
// above a[size - 1]. Out of line: inlined at each call it would cost more to
// compile than it saves at run time, where its loop dominates.
QUORVAN_NOINLINE inline Limb multiply_add(Limb* a, std::size_t size, Limb factor,
                                          Limb addend) noexcept {
  Limb carry = addend;
  for (std::size_t i = 0; i < size; ++i) {
    const Words product = arithmetic::multiply_add(a[i], factor, carry, 0);
    a[i] = product.low;
    carry = product.high;
  }
  return carry;
}

}  // namespace quorvan

#endif  // QUORVAN_LIMBS_H
