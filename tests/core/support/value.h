// Big integers for tests and fuzz oracles: the core's conversion from
// digits, run in memory of the test's own, sized as digits_need says and
// guarded as the expansions' memory is, and the value kept.
#ifndef QUORVAN_TESTS_VALUE_H
#define QUORVAN_TESTS_VALUE_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "big_unsigned.h"
#include "guarded_words.h"
#include "integer_text.h"
#include "limbs.h"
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
// them: digits of the radix and `_` only, at least one digit. The limbs and
// the scratch are blocks of their own, with no writable memory on either
// side (guarded_words.h): a write in front of either or past it faults, or
// is reported, naming the block, when the block goes.
inline TestValue value_of(TextView digits, unsigned radix) {
  std::size_t count = 0;
  for (const char c : digits) count += c != '_' ? 1 : 0;
  const DigitsNeed need = digits_need(radix, count);
  char limbs_name[64];
  char scratch_name[64];
  std::snprintf(limbs_name, sizeof limbs_name, "the limbs of %zu digits of radix %u", count, radix);
  std::snprintf(scratch_name, sizeof scratch_name, "the scratch of %zu digits of radix %u", count,
                radix);
  const GuardedWords limbs(need.limbs, limbs_name);
  const GuardedWords scratch(need.scratch, scratch_name);
  const BigUnsigned value = from_digits(digits, radix, count, limbs.data(), scratch.data());
  return TestValue{std::vector<Limb>(value.limbs, value.limbs + value.size)};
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
