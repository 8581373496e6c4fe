// Long decimal literals (over kStreamingDigitLimit digits) convert by halves
// and Karatsuba products; shorter ones by one multiply-add pass per 19
// digits. Both must give the same value:
// checked by writing the value back in decimal (by repeated division, which
// shares nothing with either conversion).
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "big_comparison.h"
#include "big_unsigned.h"
#include "decimal.h"
#include "value.h"

namespace quorvan {
namespace {

using testing::same_text;
using testing::same_value;
using testing::TestValue;
using testing::to_decimal;
using testing::value_of;

std::string random_decimal(std::size_t digits, unsigned seed) {
  std::mt19937 rng(seed);
  std::string text(digits, '0');
  for (auto& c : text) c = static_cast<char>('0' + rng() % 10);
  if (text[0] == '0') text[0] = '7';
  return text;
}

std::string with_separators(const std::string& digits) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i % 3 == 1) out.push_back('_');
    out.push_back(digits[i]);
  }
  return out + "__";
}

TEST(DecimalByHalves, RoundTripsAcrossEveryThreshold) {
  // digit counts around the switch to halving, chunk boundaries, and enough
  // digits for several levels of halving down to 64-chunk pieces and
  // Karatsuba products above 32 limbs, unbalanced ones among them
  constexpr std::size_t kLimit = kStreamingDigitLimit;
  const std::size_t lengths[] = {kLimit - 1, kLimit,    kLimit + 1,    kLimit + 7, kLimit + 26,
                                 2 * kLimit, 19 * 1025, 19 * 2049 + 3, 120'000};
  for (const std::size_t digits : lengths) {
    const std::string text = random_decimal(digits, static_cast<unsigned>(digits));
    const TestValue read = value_of(text, 10);
    EXPECT_TRUE(same_text(text, to_decimal(read))) << digits << " digits";
    EXPECT_TRUE(same_value(read, value_of(with_separators(text), 10)))
        << digits << " digits, separated";
  }
}

TEST(DecimalByHalves, KeepsStructureOfZerosAndNines) {
  // long runs of 0 and 9 make carries ripple and borrows run through the
  // middle Karatsuba product
  const std::size_t length = kStreamingDigitLimit + kStreamingDigitLimit / 2;
  const std::string nines(length, '9');
  const std::string one_then_zeros = "1" + std::string(length, '0');
  const std::string zeros_then_one = std::string(length - 1, '0') + "1";
  EXPECT_TRUE(same_text(nines, to_decimal(value_of(nines, 10))));
  EXPECT_TRUE(same_text(one_then_zeros, to_decimal(value_of(one_then_zeros, 10))));
  EXPECT_EQ(to_decimal(value_of(zeros_then_one, 10)), "1");
  EXPECT_TRUE(value_of(std::string(2 * length, '0'), 10).limbs.empty());
}

}  // namespace
}  // namespace quorvan
