// What the big integer's conversions share: a value as 64-bit limbs, least
// significant first, and the steps on it that both the streaming decimal
// loop and the conversion by halves take.
#ifndef QUORVAN_LIMBS_H
#define QUORVAN_LIMBS_H

#include <cstdint>

#include "buffer.h"
#include "portable.h"

namespace quorvan {

using Limbs = Buffer<std::uint64_t>;

inline constexpr unsigned kDecimalChunk = 19;  // 10^19 is the largest power of ten below 2^64

constexpr std::uint64_t power_of_ten(unsigned exponent) noexcept {
  std::uint64_t p = 1;
  for (unsigned i = 0; i < exponent; ++i) p *= 10;
  return p;
}

// Both out of line: inlined at each of their calls they would cost more to
// compile than they save at run time, where the loops they hold dominate.

// Drops the zero limbs at the top.
QUORVAN_NOINLINE inline void trim(Limbs& a) noexcept {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// a = a * factor + addend
QUORVAN_NOINLINE inline void multiply_add(Limbs& a, std::uint64_t factor, std::uint64_t addend) {
  std::uint64_t carry = addend;
  for (auto& limb : a) {
    const Words product = arithmetic::multiply_add(limb, factor, carry, 0);
    limb = product.low;
    carry = product.high;
  }
  if (carry != 0) a.push_back(carry);
}

}  // namespace quorvan

#endif  // QUORVAN_LIMBS_H
