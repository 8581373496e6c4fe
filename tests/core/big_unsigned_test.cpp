#include "big_unsigned.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/big_comparison.h"
#include "support/decimal.h"
#include "support/value.h"

namespace quorvan {
namespace {

using testing::same_value;
using testing::to_decimal;
using testing::value_of;

constexpr std::uint64_t kMax64 = ~std::uint64_t{0};

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

struct BoundaryCase {
  std::string digits;
  unsigned radix;
  std::vector<std::uint64_t> limbs;  // least significant first
  std::uint64_t bit_length;
};

// 2^64 - 1, 2^64, 2^128 - 1 and 2^128 in every radix. In octal the top
// digit straddles a limb boundary: 64 and 128 are no multiples of 3.
std::vector<BoundaryCase> boundary_cases() {
  const std::vector<std::uint64_t> below64 = {kMax64};
  const std::vector<std::uint64_t> at64 = {0, 1};
  const std::vector<std::uint64_t> below128 = {kMax64, kMax64};
  const std::vector<std::uint64_t> at128 = {0, 0, 1};
  // digits | radix | limbs | bit length
  return {
      {repeat('1', 64), 2, below64, 64},
      {"1" + repeat('0', 64), 2, at64, 65},
      {repeat('1', 128), 2, below128, 128},
      {"1" + repeat('0', 128), 2, at128, 129},
      {"1" + repeat('7', 21), 8, below64, 64},
      {"2" + repeat('0', 21), 8, at64, 65},
      {"3" + repeat('7', 42), 8, below128, 128},
      {"4" + repeat('0', 42), 8, at128, 129},
      {"18446744073709551615", 10, below64, 64},
      {"18446744073709551616", 10, at64, 65},
      {"340282366920938463463374607431768211455", 10, below128, 128},
      {"340282366920938463463374607431768211456", 10, at128, 129},
      {repeat('f', 16), 16, below64, 64},
      {"1" + repeat('0', 16), 16, at64, 65},
      {repeat('F', 32), 16, below128, 128},
      {"1" + repeat('0', 32), 16, at128, 129},
      // leading zeros and separators change nothing
      {"000" + repeat('f', 16), 16, below64, 64},
      {"1_" + repeat('0', 16) + "_", 16, at64, 65},
      {"0_0018_446_744_073_709_551_616", 10, at64, 65},
  };
}

TEST(BigUnsigned, BuildsValuesAtLimbBoundaries) {
  for (const BoundaryCase& c : boundary_cases()) {
    SCOPED_TRACE("radix " + std::to_string(c.radix) + " " + c.digits);
    const testing::TestValue read = value_of(c.digits, c.radix);
    EXPECT_EQ(read.limbs, c.limbs);
    EXPECT_EQ(read.bit_length(), c.bit_length);
  }
}

TEST(BigUnsigned, CountsSignificantBits) {
  struct BitsCase {
    std::uint64_t value;
    std::uint64_t bits;
  };
  // value | bit length
  const BitsCase cases[] = {{0, 0},      {1, 1}, {2, 2}, {255, 8}, {256, 9}, {kMax64 >> 1, 63},
                            {kMax64, 64}};
  for (const BitsCase& c : cases) {
    EXPECT_EQ(value_of(c.value).bit_length(), c.bits) << c.value;
  }
}

TEST(BigUnsigned, GivesBigEndianBytesWithoutLeadingZeroBytes) {
  struct BytesCase {
    std::string_view hex;
    std::vector<std::uint8_t> bytes;
  };
  // hex digits | big-endian bytes
  const BytesCase cases[] = {
      {"0", {0}},
      {"0000", {0}},
      {"1", {1}},
      {"ff", {255}},
      {"100", {1, 0}},
      {"00ff", {255}},
      {"ffffffffffffffff", {255, 255, 255, 255, 255, 255, 255, 255}},
      {"10000000000000000", {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"102030405060708090a", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"10000000000000000000000000000000", {16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const BytesCase& c : cases) {
    EXPECT_EQ(value_of(c.hex, 16).big_endian(), c.bytes) << c.hex;
    // and writes those bytes alone: the ones on either side stay as they were
    std::vector<std::uint8_t> around(c.bytes.size() + 2, 0xa5);
    value_of(c.hex, 16).view().write_big_endian(around.data() + 1, c.bytes.size());
    EXPECT_EQ(around.front(), 0xa5) << c.hex << ": a byte written before the first";
    EXPECT_EQ(around.back(), 0xa5) << c.hex << ": a byte written after the last";
  }
}

// Base conversion by schoolbook arithmetic on digit strings, sharing nothing
// with BigUnsigned: `decimal = decimal * 16 + digit`, most significant first.
std::string decimal_of_hex(std::string_view hex) {
  std::vector<int> decimal = {0};  // least significant first
  for (const char c : hex) {
    int carry = c <= '9' ? c - '0' : c - 'a' + 10;
    for (int& d : decimal) {
      const int x = d * 16 + carry;
      d = x % 10;
      carry = x / 10;
    }
    for (; carry > 0; carry /= 10) decimal.push_back(carry % 10);
  }
  while (decimal.size() > 1 && decimal.back() == 0) decimal.pop_back();
  std::string out;
  for (auto it = decimal.rbegin(); it != decimal.rend(); ++it)
    out.push_back(static_cast<char>('0' + *it));
  return out;
}

std::string binary_of_hex(std::string_view hex) {
  std::string out;
  for (const char c : hex) {
    const int d = c <= '9' ? c - '0' : c - 'a' + 10;
    for (int bit = 3; bit >= 0; --bit) out.push_back((d >> bit) & 1 ? '1' : '0');
  }
  return out;
}

std::string octal_of_binary(std::string binary) {
  binary.insert(0, (3 - binary.size() % 3) % 3, '0');
  std::string out;
  for (std::size_t i = 0; i < binary.size(); i += 3) {
    out.push_back(static_cast<char>('0' + (binary[i] - '0') * 4 + (binary[i + 1] - '0') * 2 +
                                    (binary[i + 2] - '0')));
  }
  return out;
}

TEST(BigUnsigned, AgreesInEveryRadixForAHundredDigitValue) {
  // 100 hex digits with runs of zeros, so that whole decimal chunks are zero.
  const std::string hex = "fedcba9876543210" + repeat('0', 30) + "123456789abcdef" +
                          repeat('0', 20) + "8000000000000000000";
  ASSERT_EQ(hex.size(), 100u);
  const std::string decimal = decimal_of_hex(hex);
  const std::string binary = binary_of_hex(hex);
  const std::string octal = octal_of_binary(binary);
  SCOPED_TRACE("hex " + hex + "\ndecimal " + decimal);

  const testing::TestValue from_hex = value_of(hex, 16);
  EXPECT_EQ(from_hex.bit_length(), 400u);
  const std::pair<std::string, unsigned> renderings[] = {{decimal, 10}, {binary, 2}, {octal, 8}};
  for (const auto& [digits, radix] : renderings) {
    EXPECT_TRUE(same_value(from_hex, value_of(digits, radix)))
        << "radix " << radix << ": " << digits;
  }
  EXPECT_EQ(to_decimal(from_hex), decimal);

  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  EXPECT_EQ(from_hex.big_endian(), bytes);
}

TEST(BigUnsigned, WritesDecimalWithoutLeadingZeros) {
  // Values around the 19-digit chunk that division works in, and zero
  // chunks inside a value, which must keep their zeros.
  const std::string cases[] = {
      "0",
      "1",
      "9999999999999999999",
      "10000000000000000000",
      "10000000000000000001",
      "100000000000000000000000000000000000000",
      "1" + repeat('0', 57) + "1",
      "123456789" + repeat('0', 40) + "987654321",
  };
  for (const std::string& decimal : cases) {
    EXPECT_EQ(to_decimal(value_of(decimal, 10)), decimal);
  }
  EXPECT_EQ(to_decimal(value_of("000123", 10)), "123");
  EXPECT_EQ(to_decimal(value_of(0)), "0");
  EXPECT_EQ(to_decimal(value_of(kMax64)), "18446744073709551615");
}

// The room digits_need gives holds the largest value of every length, in
// every radix (value_of allocates exactly that room and checks that nothing
// was written past it), and for radix 2, 8 and 16 it is no larger than that
// value needs. Lengths around limb and chunk boundaries and the switch to
// conversion by halves.
TEST(DigitsNeed, HoldsTheLargestValueOfEachLength) {
  struct Radix {
    unsigned radix;
    char top_digit;
  };
  const Radix radixes[] = {{2, '1'}, {8, '7'}, {10, '9'}, {16, 'f'}};
  std::vector<std::size_t> lengths;
  for (std::size_t n = 1; n <= 200; ++n) lengths.push_back(n);
  for (const std::size_t n :
       {kStreamingDigitLimit, kStreamingDigitLimit + 1, std::size_t{40'000}}) {
    lengths.push_back(n);
  }
  for (const Radix& r : radixes) {
    for (const std::size_t n : lengths) {
      const std::string digits(n, r.top_digit);
      const DigitsNeed need = digits_need(r.radix, n);
      const testing::TestValue value = value_of(digits, r.radix);
      if (r.radix == 10) {
        EXPECT_LE(value.limbs.size(), need.limbs) << n << " nines";
      } else {
        EXPECT_EQ(value.limbs.size(), need.limbs) << n << " digits of radix " << r.radix;
      }
    }
  }
}

}  // namespace
}  // namespace quorvan
