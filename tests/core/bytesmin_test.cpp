/*
 * Checks that `bytesmin` sizes its array by the value alone, so leading zeros, radix and suffix
 * leave no trace, and that refused input yields the expected message instead.
 */
#include "bytesmin.h"

#include <gtest/gtest.h>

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

// Zero still takes one byte, `[0]`, never an empty array. `0X1F` is also zero: only a lower-case
// `0x` is a prefix, so this is the decimal 0 with the suffix `X1F`.
TEST(Bytesmin, GivesTheFewestBytesOfTheValue) {
  // input | array or message
  const ExpansionCase cases[] = {
      {"1", "[1]"},
      {"9", "[9]"},
      {"0", "[0]"},
      {"0x0000", "[0]"},
      {"0b0", "[0]"},
      {"0x00ff", "[255]"},
      {"256", "[1, 0]"},
      {"1_000", "[3, 232]"},
      {"0o777", "[1, 255]"},
      {"255u8", "[255]"},
      {"255u64", "[255]"},
      {"0X1F", "[0]"},
      {"0x1_0000_0000_0000_0000", "[1, 0, 0, 0, 0, 0, 0, 0, 0]"},
      {"<< 0x0001 >>", "[1]"},
      {"@- 1", messages::kNegative},
      {"@- 0", messages::kNegative},
      {"@lit:-0", messages::kNegative},
      {"", messages::kEndOfInput},
      {"@1.0", messages::kExpectedIntegerLiteral},
      {"1 @,", messages::kUnexpectedToken},
  };
  for (const ExpansionCase& c : cases) {
    const ExpansionCheck check = check_expansion(c, bytesmin);
    EXPECT_EQ(check.actual, check.expected) << c.input;
  }
}

TEST(Bytesmin, DropsTheLeadingZeroBytesOfAThirtyTwoByteLiteral) {
  // Eight zero digits make the 4 bytes that must vanish; the 56 `f` digits make 28 bytes of 255.
  const std::string hex = "0x00000000" + std::string(56, 'f');
  std::string expected = "[255";
  // Starts at 1 because `expected` already holds the first 255.
  for (int i = 1; i < 28; ++i) expected += ", 255";
  EXPECT_EQ(expand_and_render(bytesmin, single_literal(hex).view()), expected + "]");
}

}  // namespace
}  // namespace quorvan
