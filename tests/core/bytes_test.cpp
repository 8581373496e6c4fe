#include "bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostic.h"
#include "support/expansion_rendering.h"
#include "support/token_builders.h"

namespace quorvan {
namespace {

using testing::check_expansion;
using testing::expand_and_render;
using testing::ExpansionCase;
using testing::ExpansionCheck;
using testing::single_literal;

// input | array or message
constexpr ExpansionCase kBytesCases[] = {
    // decimal and octal without leading zeros: the minimal bytes
    {"1", "[1]"},
    {"9", "[9]"},
    {"255", "[255]"},
    {"256", "[1, 0]"},
    {"1_000", "[3, 232]"},
    {"18446744073709551616", "[1, 0, 0, 0, 0, 0, 0, 0, 0]"},
    {"0o10", "[8]"},
    {"0o777", "[1, 255]"},
    {"0o_7", "[7]"},
    // hex and binary keep the width of their digits
    {"0x1", "[1]"},
    {"0x01", "[1]"},
    {"0x001", "[0, 1]"},
    {"0x0001", "[0, 1]"},
    {"0x0ff", "[0, 255]"},
    {"0x100", "[1, 0]"},
    {"0xFFe3", "[255, 227]"},
    {"0b1", "[1]"},
    {"0b0000_0001", "[1]"},
    {"0b0_0000_0001", "[0, 1]"},
    {"0b1_0000_0000", "[1, 0]"},
    // zeros keep their width
    {"0x0", "[0]"},
    {"0x00", "[0]"},
    {"0x000", "[0, 0]"},
    {"0x0000", "[0, 0]"},
    {"0b0", "[0]"},
    // underscores never count
    {"0x00_01", "[0, 1]"},
    {"0x_0001", "[0, 1]"},
    {"0x_0_0_0_1_", "[0, 1]"},
    {"0b_0_0_0_0_0_0_0_0_1", "[0, 1]"},
    // suffixes never count, nor do underscores in them
    {"0x0001u32", "[0, 1]"},
    {"0x00u8", "[0]"},
    {"0x00_u8", "[0]"},
    {"0b0i1_28", "[0]"},
    {"0x1i128", "[1]"},
    {"255u8", "[255]"},
    // leading zeros on decimal and octal are refused at the literal
    {"@0", messages::kLeadingZerosDecimal},
    {"@00", messages::kLeadingZerosDecimal},
    {"@0u8", messages::kLeadingZerosDecimal},
    {"@007", messages::kLeadingZerosDecimal},
    {"@0E", messages::kLeadingZerosDecimal},
    {"@0X1F", messages::kLeadingZerosDecimal},
    {"@0B1", messages::kLeadingZerosDecimal},
    {"<< @0 >>", messages::kLeadingZerosDecimal},
    {"@0o0", messages::kLeadingZerosOctal},
    {"@0o07", messages::kLeadingZerosOctal},
    {"@0o_07", messages::kLeadingZerosOctal},
    // a prefix is the first two characters as written, so `0_x1` is the
    // decimal 0 with the suffix `x1`: refused, never taken as hex (which
    // would give no bytes to hold the value 0, or keep `0_x00`'s zeros)
    {"@0_x1", messages::kLeadingZerosDecimal},
    {"@0__x00", messages::kLeadingZerosDecimal},
    {"@0_b1", messages::kLeadingZerosDecimal},
    {"@0_o7", messages::kLeadingZerosDecimal},
    {"@0_x00", messages::kLeadingZerosDecimal},
    {"@0__x1", messages::kLeadingZerosDecimal},
    // the reader refuses first: negated literals before their form is looked at
    {"@- 1", messages::kNegative},
    {"@- 0x01", messages::kNegative},
    {"@- 00", messages::kNegative},
    {"@lit:-0x01", messages::kNegative},
    {"", messages::kEndOfInput},
    {"0x01 @2", messages::kUnexpectedToken},
    {"@@( 0x01 )", messages::kExpectedIntegerLiteral},
};

TEST(Bytes, ExpandsOrRefusesEachCase) {
  for (const ExpansionCase& c : kBytesCases) {
    const ExpansionCheck check = check_expansion(c, bytes);
    EXPECT_EQ(check.actual, check.expected) << c.input;
  }
}

std::string zero_bytes_then(std::size_t zeros, std::string_view last) {
  std::string out = "[";
  for (std::size_t i = 0; i < zeros; ++i) out += "0, ";
  return out + std::string(last) + "]";
}

// k hex digits give ceil(k / 2) bytes, k binary digits ceil(k / 8), whatever
// the value: all zeros, or zeros and a final 1.
TEST(Bytes, WidthFollowsTheDigitCount) {
  for (std::size_t k = 1; k <= 40; ++k) {
    const std::size_t hex_width = (k + 1) / 2;
    const std::size_t binary_width = (k + 7) / 8;
    const std::string zeros(k, '0');
    const std::string zeros_and_one = std::string(k - 1, '0') + "1";
    const struct {
      std::string text;
      std::string expected;
    } cases[] = {
        {"0x" + zeros, zero_bytes_then(hex_width - 1, "0")},
        {"0x" + zeros_and_one, zero_bytes_then(hex_width - 1, "1")},
        {"0x" + zeros + "u64", zero_bytes_then(hex_width - 1, "0")},
        {"0b" + zeros, zero_bytes_then(binary_width - 1, "0")},
        {"0b" + zeros_and_one, zero_bytes_then(binary_width - 1, "1")},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(expand_and_render(bytes, single_literal(c.text).view()), c.expected) << c.text;
    }
  }
}

TEST(Bytes, KeepsFourZeroBytesOfAThirtyTwoByteLiteral) {
  const std::string hex = "0x00000000" + std::string(56, 'f');
  std::string expected = "[0, 0, 0, 0";
  for (int i = 0; i < 28; ++i) expected += ", 255";
  EXPECT_EQ(expand_and_render(bytes, single_literal(hex).view()), expected + "]");
}

TEST(ByteWidth, ComputesOrRefusesOnOverflow) {
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  struct WidthCase {
    std::size_t digits;
    unsigned width_bits;
    std::size_t significant_bits;
    std::optional<std::size_t> width;
  };
  // digits | bits per digit | significant bits | width (nothing on overflow)
  const WidthCase cases[] = {
      // decimal and octal: the fewest bytes for the value, whatever the digits
      {1, 0, 1, 1},
      {3, 0, 8, 1},
      {3, 0, 9, 2},
      {0, 0, kMax - 7, kMax / 8},
      {0, 0, kMax - 6, std::nullopt},  // S + 7 overflows
      // hex and binary: the digits alone, whatever the value
      {1, 4, 0, 1},
      {2, 4, 1, 1},
      {3, 4, 1, 2},
      {8, 1, 1, 1},
      {9, 1, 1, 2},
      {kMax / 4 - 1, 4, 0, kMax / 8},
      {kMax / 4, 4, 0, std::nullopt},      // k * d + 7 overflows
      {kMax / 4 + 1, 4, 0, std::nullopt},  // k * d overflows
      {kMax - 7, 1, 0, kMax / 8},
      {kMax - 6, 1, 0, std::nullopt},
      {kMax, 4, 0, std::nullopt},
  };
  for (const WidthCase& c : cases) {
    const CheckedSize width = byte_width(c.digits, c.width_bits, c.significant_bits);
    EXPECT_EQ(width.overflow ? std::nullopt : std::optional<std::size_t>(width.value), c.width)
        << c.digits << " digits of " << c.width_bits << " bits, " << c.significant_bits
        << " significant bits";
  }
}

}  // namespace
}  // namespace quorvan
