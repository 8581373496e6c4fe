// A value written in base 10, for tests and fuzz oracles: by repeated
// division by 10^19, which shares nothing with the conversions from digits.
// Quadratic in the size.
#ifndef QUORVAN_TESTS_DECIMAL_H
#define QUORVAN_TESTS_DECIMAL_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "big_unsigned.h"
#include "division.h"
#include "value.h"

namespace quorvan::testing {

// Without leading zeros; "0" for zero.
inline std::string to_decimal(BigUnsigned value) {
  constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000u;  // 10^19
  std::vector<std::uint64_t> rest(value.limbs, value.limbs + value.size);
  std::string out;
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      const Division step = arithmetic::divide(remainder, rest[i], kChunk);
      rest[i] = step.quotient;
      remainder = step.remainder;
    }
    while (!rest.empty() && rest.back() == 0) rest.pop_back();
    // Every chunk but the most significant one keeps its 19 digits.
    for (unsigned i = 0; i < 19 && (!rest.empty() || remainder != 0); ++i) {
      out.push_back(static_cast<char>('0' + remainder % 10));
      remainder /= 10;
    }
  }
  if (out.empty()) return "0";
  std::reverse(out.begin(), out.end());
  return out;
}
inline std::string to_decimal(const TestValue& value) { return to_decimal(value.view()); }

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_DECIMAL_H
