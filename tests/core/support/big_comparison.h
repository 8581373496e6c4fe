// Comparisons of long values for tests that say where they part, not what
// they are: two 30,000-digit numbers printed whole hide the one digit that
// differs.
#ifndef QUORVAN_TESTS_BIG_COMPARISON_H
#define QUORVAN_TESTS_BIG_COMPARISON_H

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "value.h"

namespace quorvan::testing {

// Equal texts, or their lengths and the first position where they differ,
// with a few characters of each from there.
inline ::testing::AssertionResult same_text(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return ::testing::AssertionFailure()
         << "expected " << expected.size() << " characters, got " << actual.size()
         << "; first difference at " << at << ": expected \"" << expected.substr(at, 16)
         << "\", got \"" << actual.substr(at, 16) << "\"";
}

// Equal values, or their limb counts and the first limb, from the least
// significant, where they differ.
inline ::testing::AssertionResult same_value(const TestValue& expected, const TestValue& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.limbs.size() && at < actual.limbs.size() &&
         expected.limbs[at] == actual.limbs[at]) {
    ++at;
  }
  const auto limb = [](const std::vector<Limb>& limbs, std::size_t i) {
    if (i >= limbs.size()) return std::string("none");
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(limbs[i]));
    return std::string(text);
  };
  return ::testing::AssertionFailure()
         << "expected " << expected.limbs.size() << " limbs, got " << actual.limbs.size()
         << "; first difference at limb " << at << ": expected " << limb(expected.limbs, at)
         << ", got " << limb(actual.limbs, at);
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_BIG_COMPARISON_H
