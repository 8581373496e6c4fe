// Long decimal literals (over kStreamingDigitLimit digits) convert by halves
// and Karatsuba products; shorter ones by one multiply-add pass per 19
// digits. Both must give the same value:
// checked by writing the value back in decimal (by repeated division, which
// shares nothing with either conversion), for random digits, runs of one
// digit, and values built limb by limb for the steps that neither reaches.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>

#include "big_unsigned.h"
#include "limbs.h"
#include "support/big_comparison.h"
#include "support/decimal.h"
#include "support/limb_arithmetic.h"
#include "support/value.h"

namespace quorvan {
namespace {

using testing::difference;
using testing::divided;
using testing::joined;
using testing::limb_range;
using testing::Limbs;
using testing::power_of_two;
using testing::same_text;
using testing::same_value;
using testing::sum;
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

// Built values convert in 790 chunks, just past the switch to halves, whose
// top split is 256 chunks below 534: its product is the high part's value X
// times P = 10^(19 * 256), 253 limbs, split by Karatsuba's method at h limbs
// as X = a1 2^(64 h) + a0 and P = b1 2^(64 h) + b0. Each X is chosen for a
// step of that product; the low part is zeros.
constexpr std::size_t kLowChunks = 256;
constexpr std::size_t kHighChunks = 534;

Limbs ten_to_the_low_part() {
  Limbs p = {1};
  for (std::size_t i = 0; i < kLowChunks; ++i) p = testing::times(p, power_of_ten(kDecimalChunk));
  return p;
}

// X as long as P, h = 126: with a0 + a1 = ceil(2^(64 (2h + 1)) / (b0 + b1))
// (to the precision of the sum's top three limbs), the middle product
// (a0 + a1)(b0 + b1) lies just above 2^(64 (2h + 1)), its limb 2h zero and
// what is below it less than a0 b0. Taking a0 b0 from it borrows out of 2h
// limbs, and the borrow runs through the zero limb into the one above.
Limbs borrow_through_a_zero_limb(const Limbs& p) {
  const std::size_t h = p.size() / 2;
  const Limbs b_sum = sum(limb_range(p, 0, h), limb_range(p, h, p.size()));
  const std::size_t below_top = b_sum.size() - 3;
  const auto ratio = divided(power_of_two(64 * (2 * h + 1 - below_top)),
                             limb_range(b_sum, below_top, b_sum.size()));
  const Limbs a_sum = ratio.remainder.empty() ? ratio.quotient : sum(ratio.quotient, {1});
  const Limbs a0(h, ~Limb{0});
  return joined(difference(a_sum, a0), h, a0);
}

// X of 2 * 253 - 1 limbs, h = 252: P is one limb over half of X, so the
// middle term is added into every limb of the product above h, a1 b1's
// among them. With a1 = floor(((b1 - 1) 2^(64 (h + 1)) - 1) / b1), where
// b1 is P's top limb, a1 b1's limbs 1 to h are all ones, and adding the
// middle term carries out of its top limb into a1 b1's last.
Limbs carry_out_of_the_middle_term(const Limbs& p) {
  const std::size_t h = p.size() - 1;
  const Limb b1 = p.back();
  const Limbs below = difference(joined({b1 - 1}, h + 1, {}), {1});
  const Limbs a0(h, 0x5555'5555'5555'5555u);
  return joined(divided(below, {b1}).quotient, h, a0);
}

// The digits of `x`, with zeros before them to fill `chunks` chunks.
std::string padded_decimal(const Limbs& x, std::size_t chunks) {
  const std::string digits = to_decimal(BigUnsigned{x.data(), x.size()});
  return std::string(kDecimalChunk * chunks - digits.size(), '0') + digits;
}

TEST(DecimalByHalves, TakesTheRareStepsOfItsProducts) {
  const Limbs p = ten_to_the_low_part();
  ASSERT_EQ(p.size(), 253u) << "the limbs of 10^(19 * 256), which the built values assume";
  const std::string low_zeros(kDecimalChunk * kLowChunks, '0');
  struct Built {
    const char* step;
    Limbs x;
    std::size_t limbs;  // that X must have to reach the step
  };
  const Built built[] = {
      {"a borrow through a zero limb", borrow_through_a_zero_limb(p), p.size()},
      {"a carry out of the middle term", carry_out_of_the_middle_term(p), 2 * p.size() - 1},
  };
  for (const Built& b : built) {
    ASSERT_EQ(b.x.size(), b.limbs) << b.step;
    const std::string digits = padded_decimal(b.x, kHighChunks) + low_zeros;
    const std::string value = digits.substr(digits.find_first_not_of('0'));
    EXPECT_TRUE(same_text(value, to_decimal(value_of(digits, 10)))) << b.step;
  }
  // A bottom part of 64 chunks (converted by passes) whose value, 10^19,
  // fits one limb though it spans two chunks.
  const std::string one_limb_part = "1" + std::string(15'000, '0') + "1" + std::string(19, '0');
  EXPECT_TRUE(same_text(one_limb_part, to_decimal(value_of(one_limb_part, 10))));
}

}  // namespace
}  // namespace quorvan
