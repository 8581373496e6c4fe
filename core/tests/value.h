// Big integers for tests and fuzz oracles: the core's conversion from
// digits, run in memory of the test's own, sized as digits_need says, with
// guard words after each part that must come back untouched, and the value
// kept.
#ifndef QUORVAN_TESTS_VALUE_H
#define QUORVAN_TESTS_VALUE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "big_unsigned.h"
#include "integer_text.h"
#include "limbs.h"
#include "test_memory.h"
#include "view.h"

namespace quorvan::testing {

struct TestValue {
  std::vector<Limb> limbs;  // normalised

  BigUnsigned view() const noexcept { return {limbs.data(), limbs.size()}; }
  std::uint64_t bit_length() const noexcept { return view().bit_length(); }
  // Big-endian, with no leading zero byte; zero gives the single byte 0.
  std::vector<std::uint8_t> big_endian() const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(minimal_byte_count(bit_length())));
    view().write_big_endian(bytes.data(), bytes.size());
    return bytes;
  }
  friend bool operator==(const TestValue& a, const TestValue& b) { return a.limbs == b.limbs; }
  friend bool operator!=(const TestValue& a, const TestValue& b) { return !(a == b); }
};

// The value of `digits` in `radix`, which must be as the integer rule finds
// them: digits of the radix and `_` only, at least one digit. Aborts, saying
// so, when the conversion wrote past the room it was given.
inline TestValue value_of(TextView digits, unsigned radix) {
  std::size_t count = 0;
  for (const char c : digits) count += c != '_' ? 1 : 0;
  const DigitsNeed need = digits_need(radix, count);
  std::vector<Limb> limbs(need.limbs + kGuardWords, kGuard);
  std::vector<Limb> scratch(need.scratch + kGuardWords, kGuard);
  const BigUnsigned value = from_digits(digits, radix, count, limbs.data(), scratch.data());
  if (!guards_intact(limbs.data() + need.limbs) || !guards_intact(scratch.data() + need.scratch)) {
    std::fprintf(stderr, "%zu digits of radix %u: the conversion wrote past its room\n", count,
                 radix);
    std::abort();
  }
  limbs.resize(value.size);
  return TestValue{limbs};
}

// The value of a literal's digits as the integer rule wrote them down.
inline TestValue value_of(const IntegerText& written) {
  return value_of(written.digits, written.radix);
}

inline TestValue value_of(std::uint64_t word) {
  return word == 0 ? TestValue{} : TestValue{{word}};
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_VALUE_H
