#include "integer_text.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/decimal.h"
#include "support/printing.h"

namespace quorvan {
namespace {

using testing::escaped;
using testing::to_decimal;

struct IntegerCase {
  std::string_view text;
  unsigned radix;  // 0: the text is no integer literal
  bool negative;
  std::string_view value;  // in decimal
  std::string_view suffix;
};

constexpr unsigned kNot = 0;

// text | radix | negative | value | suffix
constexpr IntegerCase kIntegerCases[] = {
    // radixes and prefixes
    {"5", 10, false, "5", ""},
    {"0", 10, false, "0", ""},
    {"007", 10, false, "7", ""},
    {"0b1010", 2, false, "10", ""},
    {"0o17", 8, false, "15", ""},
    {"0o777", 8, false, "511", ""},
    {"0x0001", 16, false, "1", ""},
    {"0xFFe3", 16, false, "65507", ""},
    {"0xfF", 16, false, "255", ""},
    {"0x1f32", 16, false, "7986", ""},  // f32 is hex digits here, not a suffix
    // upper-case prefix letters make no prefix: the integer 0 with a suffix
    {"0X1F", 10, false, "0", "X1F"},
    {"0O17", 10, false, "0", "O17"},
    {"0B1", 10, false, "0", "B1"},
    // underscores, anywhere after the prefix
    {"1_000", 10, false, "1000", ""},
    {"0b_1010", 2, false, "10", ""},
    {"0x_ff_", 16, false, "255", ""},
    {"1__", 10, false, "1", ""},
    {"1_u8", 10, false, "1", "u8"},
    {"0_x1", 10, false, "0", "x1"},
    {"2x10", 10, false, "2", "x10"},  // a prefix is a 0 and a letter, nothing else
    {"1b1", 10, false, "1", "b1"},
    {"_1", kNot, false, "", ""},
    // suffixes: any identifier, never limiting the value
    {"1f32", 10, false, "1", "f32"},
    {"256u8", 10, false, "256", "u8"},
    {"1i128", 10, false, "1", "i128"},
    {"12ab", 10, false, "12", "ab"},
    {"0b1a", 2, false, "1", "a"},  // a-f end the scan outside radix 16
    {"0o7F", 8, false, "7", "F"},
    {"0x1g", 16, false, "1", "g"},
    {"0xfu8", 16, false, "15", "u8"},
    {"1_", 10, false, "1", ""},
    {"1u_8", 10, false, "1", "u_8"},
    {"1\xc3\xa9", 10, false, "1", "\xc3\xa9"},          // é, XID_Start
    {"1\xe6\x97\xa5", 10, false, "1", "\xe6\x97\xa5"},  // 日
    {"1a\xd9\xa3", 10, false, "1", "a\xd9\xa3"},        // Arabic-indic 3 continues
    {"1\xd9\xa3", kNot, false, "", ""},                 // ... but cannot start
    {"1\xcc\x81", kNot, false, "", ""},                 // a lone combining mark
    {"1\xe2\x82\xac", kNot, false, "", ""},             // €, no identifier
    {"1\xc2\xa0", kNot, false, "", ""},                 // no-break space
    {"1\xff", kNot, false, "", ""},                     // malformed UTF-8
    {"1\xc3", kNot, false, "", ""},                     // truncated UTF-8
    {"1\xc1\xa1", kNot, false, "", ""},                 // `a`, overlong
    {"1\xed\xa0\x80", kNot, false, "", ""},             // a surrogate
    {"1\xf4\x90\x80\x80", kNot, false, "", ""},         // beyond U+10FFFF
    // the first and last identifier characters of each UTF-8 length
    {"1\xc2\x80", kNot, false, "", ""},                 // U+0080, a control
    {"1\xdf\xba", 10, false, "1", "\xdf\xba"},          // U+07FA, the last two-byte start
    {"1a\xdf\xbd", 10, false, "1", "a\xdf\xbd"},        // U+07FD, the last two-byte continue
    {"1\xe0\xa0\x80", 10, false, "1", "\xe0\xa0\x80"},  // U+0800
    {"1\xe0\x9f\xba", kNot, false, "", ""},             // U+07FA in three bytes, overlong
    {"1\xef\xbf\x9c", 10, false, "1", "\xef\xbf\x9c"},  // U+FFDC, the last of three bytes
    {"1\xf0\x90\x80\x80", 10, false, "1", "\xf0\x90\x80\x80"},    // U+10000
    {"1\xf0\x8f\xbf\x9c", kNot, false, "", ""},                   // U+FFDC in four bytes, overlong
    {"1\xf0\xb3\x91\xb9", 10, false, "1", "\xf0\xb3\x91\xb9"},    // U+33479, the last start
    {"1a\xf3\xa0\x87\xaf", 10, false, "1", "a\xf3\xa0\x87\xaf"},  // U+E01EF, the last continue
    {"1a\xf4\x8f\xbf\xbf", kNot, false, "", ""},  // U+10FFFF, no identifier character
    {"1$", kNot, false, "", ""},
    {"1u8!", kNot, false, "", ""},
    {"1 ", kNot, false, "", ""},
    {"1u8 ", kNot, false, "", ""},
    // exponent look-ahead, radix 10 only
    {"1e3", kNot, false, "", ""},
    {"1E3", kNot, false, "", ""},
    {"1e_3", kNot, false, "", ""},
    {"1e3_", kNot, false, "", ""},
    {"1_e3", kNot, false, "", ""},
    {"1e-3", kNot, false, "", ""},
    {"1e+3", kNot, false, "", ""},
    {"1e+", kNot, false, "", ""},
    {"1e3f64", kNot, false, "", ""},
    {"1e3x", kNot, false, "", ""},
    {"1e3$", kNot, false, "", ""},
    {"0E", 10, false, "0", "E"},
    {"1e_", 10, false, "1", "e_"},
    {"1e", 10, false, "1", "e"},
    {"1ex3", 10, false, "1", "ex3"},  // no exponent digit before the x
    {"1e_x", 10, false, "1", "e_x"},
    {"1e\xcc\x81", 10, false, "1", "e\xcc\x81"},  // e + combining acute
    // after an exponent digit, a rest that only continues an identifier
    {"1e3\xcc\x81", 10, false, "1", "e3\xcc\x81"},
    {"1e3\xd9\xa3", 10, false, "1", "e3\xd9\xa3"},
    {"0b1e3", 2, false, "1", "e3"},
    {"0o7e3", 8, false, "7", "e3"},
    {"0x1e3", 16, false, "483", ""},
    // at least one digit
    {"0x", kNot, false, "", ""},
    {"0x_", kNot, false, "", ""},
    {"0b", kNot, false, "", ""},
    {"0o__", kNot, false, "", ""},
    {"0xu8", kNot, false, "", ""},
    // digits outside the radix
    {"0b102", kNot, false, "", ""},
    {"0b2", kNot, false, "", ""},
    {"0o78", kNot, false, "", ""},
    {"0o8", kNot, false, "", ""},
    // a point in any radix
    {"1.0", kNot, false, "", ""},
    {"1.", kNot, false, "", ""},
    {"1_.5", kNot, false, "", ""},
    {"0x1.0", kNot, false, "", ""},
    {"0b1.", kNot, false, "", ""},
    // sign: exactly one leading minus
    {"-5", 10, true, "5", ""},
    {"-0", 10, true, "0", ""},
    {"-0x1", 16, true, "1", ""},
    {"-1u8", 10, true, "1", "u8"},
    {"--5", kNot, false, "", ""},
    {"-", kNot, false, "", ""},
    {"- 5", kNot, false, "", ""},
    {"+5", kNot, false, "", ""},
    {"-1.5", kNot, false, "", ""},
    // not integers at all
    {"", kNot, false, "", ""},
    {"x", kNot, false, "", ""},
    {"\"5\"", kNot, false, "", ""},
    {"'5'", kNot, false, "", ""},
    {"b'5'", kNot, false, "", ""},
};

TEST(ParseIntegerText, FollowsTheIntegerRule) {
  for (const IntegerCase& c : kIntegerCases) {
    SCOPED_TRACE(escaped(c.text));
    const auto parsed = parse_integer_text(c.text);
    if (c.radix == kNot) {
      EXPECT_FALSE(parsed.valid) << "radix " << parsed.radix << ", suffix "
                                 << escaped(parsed.suffix);
      continue;
    }
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.radix, c.radix);
    EXPECT_EQ(parsed.negative, c.negative);
    EXPECT_EQ(escaped(parsed.suffix), escaped(c.suffix));
    EXPECT_EQ(to_decimal(testing::value_of(parsed.digits, parsed.radix)), c.value);
  }
}

// What the conversions read of the text instead of the text itself: the
// digits without separators, and the zeros before the first other digit
// (a suffix is never a digit, so it never counts).
TEST(ParseIntegerText, CountsDigitsAndLeadingZeros) {
  struct CountCase {
    std::string_view text;
    unsigned radix;
    std::size_t digits;
    std::size_t leading_zeros;
  };
  // text | radix | digits | leading zeros
  const CountCase cases[] = {
      {"5", 10, 1, 0},      {"0", 10, 1, 1},     {"00", 10, 2, 2},          {"007", 10, 3, 2},
      {"100", 10, 3, 0},    {"0u8", 10, 1, 1},   {"00i128", 10, 2, 2},      {"0_0_1", 10, 3, 2},
      {"1_000", 10, 4, 0},  {"0E", 10, 1, 1},    {"0X1F", 10, 1, 1},        {"0_x1", 10, 1, 1},
      {"0__x00", 10, 1, 1}, {"0b1", 2, 1, 0},    {"0b_0001", 2, 4, 3},      {"0b0e", 2, 1, 1},
      {"0o17", 8, 2, 0},    {"0o_07", 8, 2, 1},  {"0x0001u32", 16, 4, 3},   {"0x_ff", 16, 2, 0},
      {"0x00", 16, 2, 2},   {"0x0a0", 16, 3, 1}, {"0x_0_0_0_1_", 16, 4, 3}, {"-007", 10, 3, 2},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = parse_integer_text(c.text);
    ASSERT_TRUE(parsed.valid);
    EXPECT_EQ(parsed.radix, c.radix);
    EXPECT_EQ(parsed.digit_count, c.digits);
    EXPECT_EQ(parsed.leading_zeros, c.leading_zeros);
  }
}

// A text that ends inside a character of its suffix (after the first) is no
// integer, whatever bytes follow the text in memory: here the rest of that
// character.
TEST(ParseIntegerText, ReadsNothingPastTheText) {
  for (const std::string_view whole : {"1a\xc3\xa9", "1a\xe6\x97\xa5", "1a\xf0\x90\x80\x80"}) {
    const TextView cut(whole.data(), whole.size() - 1);
    EXPECT_FALSE(parse_integer_text(cut).valid) << escaped(cut);
    EXPECT_TRUE(parse_integer_text(whole).valid) << escaped(whole);
  }
}

// The reader hands out views into the literal's own text.
TEST(ParseIntegerText, ViewsPointIntoTheText) {
  constexpr TextView text = "0x00_FFu16";
  const auto parsed = parse_integer_text(text);
  ASSERT_TRUE(parsed.valid);
  EXPECT_EQ(parsed.digits, "00_FF");
  EXPECT_EQ(parsed.digits.data(), text.data() + 2);
  EXPECT_EQ(parsed.suffix.data(), text.data() + 7);
}

}  // namespace
}  // namespace quorvan
