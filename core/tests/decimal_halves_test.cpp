// Long decimal literals (over 20000 digits) convert by halves and Karatsuba
// products; shorter ones by one multiply-add pass per 19 digits. Both must give the same value:
// checked by writing the value back in decimal (by repeated division, which
// shares nothing with either conversion).
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "big_unsigned.h"
#include "decimal.h"

namespace quorvan {
namespace {

using testing::to_decimal;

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
  // digit counts around the switch to halving (20000 digits), chunk
  // boundaries, and enough digits for several levels of halving down to
  // 64-chunk pieces and Karatsuba products above 32 limbs
  for (std::size_t digits :
       {19'999u, 20'000u, 20'001u, 20'007u, 20'026u, 40'000u, 65'537u, 120'000u}) {
    const std::string text = random_decimal(digits, static_cast<unsigned>(digits));
    const auto read = BigUnsigned::from_digits(text, 10);
    ASSERT_TRUE(read.valid) << text;
    EXPECT_EQ(to_decimal(read.value), text) << digits << " digits";
    EXPECT_TRUE(BigUnsigned::from_digits(with_separators(text), 10).value == read.value)
        << digits << " digits, separated";
  }
}

TEST(DecimalByHalves, KeepsStructureOfZerosAndNines) {
  // long runs of 0 and 9 make carries ripple and borrows run through the
  // middle Karatsuba product
  const std::string nines(30'000, '9');
  const std::string one_then_zeros = "1" + std::string(30'000, '0');
  const std::string zeros_then_one = std::string(29'999, '0') + "1";
  ASSERT_TRUE(BigUnsigned::from_digits(nines, 10).valid);
  EXPECT_EQ(to_decimal(BigUnsigned::from_digits(nines, 10).value), nines);
  EXPECT_EQ(to_decimal(BigUnsigned::from_digits(one_then_zeros, 10).value), one_then_zeros);
  EXPECT_EQ(to_decimal(BigUnsigned::from_digits(zeros_then_one, 10).value), "1");
  EXPECT_TRUE(BigUnsigned::from_digits(std::string(50'000, '0'), 10).value.is_zero());
}

TEST(DecimalByHalves, RefusesANonDigitAnywhere) {
  std::string text = random_decimal(40'000, 1);
  for (std::size_t at : {std::size_t{0}, std::size_t{19'999}, std::size_t{39'999}}) {
    std::string bad = text;
    bad[at] = 'a';
    EXPECT_FALSE(BigUnsigned::from_digits(bad, 10).valid) << "non-digit at " << at;
  }
}

}  // namespace
}  // namespace quorvan
