// A 128-by-64-bit division, which only the tests need (the decimal rendering
// of decimal.h, and the portable arithmetic's own tests): the expansion
// never divides. Like portable.h it exists twice, plain C++17 and with the
// compiler's 128-bit type; `arithmetic::divide` is the one a build uses.
#ifndef QUORVAN_TESTS_DIVISION_H
#define QUORVAN_TESTS_DIVISION_H

#include <cstdint>

#include "portable.h"

// clang-cl has a 128-bit type, but its division calls __udivti3, which
// MSVC's runtime lacks.
#if defined(QUORVAN_HAS_INT128) && !defined(_MSC_VER)
#define QUORVAN_HAS_INT128_DIVISION 1
#endif

namespace quorvan {

struct Division {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

namespace portable {

// (high * 2^64 + low) / divisor, for high < divisor (so the quotient fits a
// word; divisor is then never 0). Two steps of schoolbook division in base
// 2^32 on the divisor shifted until its top bit is set, each step's
// estimated quotient digit corrected at most twice.
constexpr Division divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) noexcept {
  const unsigned shift = count_leading_zeros(divisor);
  const std::uint64_t d = divisor << shift;
  const std::uint64_t d1 = d >> 32, d0 = d & kLowHalf;
  // The dividend shifted alike: n64 holds its top word, n1 and n0 its
  // lower two half-words.
  const std::uint64_t n64 = shift == 0 ? high : (high << shift) | (low >> (64 - shift));
  const std::uint64_t n10 = low << shift;
  const std::uint64_t n1 = n10 >> 32, n0 = n10 & kLowHalf;

  std::uint64_t q1 = n64 / d1;
  std::uint64_t rest = n64 - q1 * d1;
  while (q1 > kLowHalf || q1 * d0 > ((rest << 32) | n1)) {
    --q1;
    rest += d1;
    if (rest > kLowHalf) break;
  }
  // Below d, so it fits a word: the wrap-around of the products cancels.
  const std::uint64_t n21 = (n64 << 32) + n1 - q1 * d;

  std::uint64_t q0 = n21 / d1;
  rest = n21 - q0 * d1;
  while (q0 > kLowHalf || q0 * d0 > ((rest << 32) | n0)) {
    --q0;
    rest += d1;
    if (rest > kLowHalf) break;
  }
  const std::uint64_t remainder = ((n21 << 32) + n0 - q0 * d) >> shift;
  return {(q1 << 32) | q0, remainder};
}

}  // namespace portable

namespace native {

#if defined(QUORVAN_HAS_INT128_DIVISION)
inline Division divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) noexcept {
  const Wide dividend = (static_cast<Wide>(high) << 64) | low;
  return {static_cast<std::uint64_t>(dividend / divisor),
          static_cast<std::uint64_t>(dividend % divisor)};
}
#endif

}  // namespace native

namespace arithmetic {

#if defined(QUORVAN_HAS_INT128_DIVISION) && !defined(QUORVAN_PORTABLE_ARITHMETIC)
using native::divide;
#else
using portable::divide;
#endif

}  // namespace arithmetic

}  // namespace quorvan

#endif  // QUORVAN_TESTS_DIVISION_H
