/*
 * Checks how an integer literal is read from a token stream, and how tokens are counted. A table
 * pairs inputs written as words with the value or diagnostic they must give; tokens() turns each
 * input into a stream and also yields the span its marker stands for. The table serves two tests,
 * so a new row is checked for its result and for keeping that result once its stream is cut short.
 * Generated inputs carry no expected results: there a second, simpler reading written here is the
 * reference, and same_reading() compares the outcomes.
 */
#include "literal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "integer_text.h"
#include "support/decimal.h"
#include "support/generated_streams.h"
#include "support/printing.h"
#include "support/token_builders.h"

namespace quorvan {
namespace {

using testing::cut_after_tokens;
using testing::describe;
using testing::generated_inputs;
using testing::single_literal;
using testing::text_of;
using testing::to_decimal;
using testing::tokens;

// Selects the branch of the table test: a row with this message must be accepted, while any other
// message must match the diagnostic's exactly.
constexpr TextView kOk = "";

struct ReaderCase {
  std::string_view input;  // words of token_builders.h; `@`/`@@` marks the expected span
  TextView message;        // kOk for a literal
  TextView value;          // in decimal, for a literal
  TextView text;           // the literal's text, for a literal
};

// input | message | value | text
const ReaderCase kReaderCases[] = {
    // literals
    {"@5", kOk, "5", "5"},
    {"@0", kOk, "0", "0"},
    {"@0x0001", kOk, "1", "0x0001"},
    {"@0b_1010", kOk, "10", "0b_1010"},
    {"@0o17", kOk, "15", "0o17"},
    {"@1_000", kOk, "1000", "1_000"},
    {"@0xFFe3", kOk, "65507", "0xFFe3"},
    {"@1f32", kOk, "1", "1f32"},
    {"@256u8", kOk, "256", "256u8"},
    {"@0O17", kOk, "0", "0O17"},
    {"@0X1F", kOk, "0", "0X1F"},
    {"@0x00_FFu16", kOk, "255", "0x00_FFu16"},
    // no token tree at all
    {"", messages::kEndOfInput, "", ""},
    // the head is no integer literal
    {"@1.0", messages::kExpectedIntegerLiteral, "", ""},
    {"@1e3", messages::kExpectedIntegerLiteral, "", ""},
    {"@1e-3", messages::kExpectedIntegerLiteral, "", ""},
    {"@\"5\"", messages::kExpectedIntegerLiteral, "", ""},
    {"@'5'", messages::kExpectedIntegerLiteral, "", ""},
    {"@b'5'", messages::kExpectedIntegerLiteral, "", ""},
    {"@true", messages::kExpectedIntegerLiteral, "", ""},
    {"@x", messages::kExpectedIntegerLiteral, "", ""},
    {"@, 5", messages::kExpectedIntegerLiteral, "", ""},
    {"@0b2", messages::kExpectedIntegerLiteral, "", ""},
    {"@1e+", messages::kExpectedIntegerLiteral, "", ""},
    // a group head points at its opening delimiter, even when the literal is inside
    {"@@( 5 )", messages::kExpectedIntegerLiteral, "", ""},
    {"@@[ 5 ]", messages::kExpectedIntegerLiteral, "", ""},
    {"@@{ }", messages::kExpectedIntegerLiteral, "", ""},
    {"@@( 5 ) 6", messages::kExpectedIntegerLiteral, "", ""},
    // a minus sign not followed by an integer literal
    {"@- 1.5", messages::kExpectedIntegerLiteral, "", ""},
    {"@- x", messages::kExpectedIntegerLiteral, "", ""},
    {"@- - 5", messages::kExpectedIntegerLiteral, "", ""},
    {"@-", messages::kExpectedIntegerLiteral, "", ""},
    {"@- ( 5 )", messages::kExpectedIntegerLiteral, "", ""},
    {"@- lit:-5", messages::kExpectedIntegerLiteral, "", ""},  // `--5`
    // negated literals, at the minus sign
    {"@- 5", messages::kNegative, "", ""},
    {"@- 0", messages::kNegative, "", ""},
    {"@- 0x1", messages::kNegative, "", ""},
    {"@- 00", messages::kNegative, "", ""},
    // a literal token whose own text is negative, at that token
    {"@lit:-5", messages::kNegative, "", ""},
    {"@lit:-0", messages::kNegative, "", ""},
    {"<< @lit:-5 >>", messages::kNegative, "", ""},
    {"@@<< lit:-1.5 >>", messages::kExpectedIntegerLiteral, "", ""},
    // a token after the literal
    {"5 @6", messages::kUnexpectedToken, "", ""},
    {"5 @,", messages::kUnexpectedToken, "", ""},
    {"5u8 @- 1", messages::kUnexpectedToken, "", ""},
    {"5 @x", messages::kUnexpectedToken, "", ""},
    {"5 @( 6 )", messages::kUnexpectedToken, "", ""},  // the whole group
    {"5 @[ ]", messages::kUnexpectedToken, "", ""},
    {"5 @{ 6 7 } 8", messages::kUnexpectedToken, "", ""},
    {"- 5 @6", messages::kUnexpectedToken, "", ""},  // before the sign is refused
    {"lit:-5 @6", messages::kUnexpectedToken, "", ""},
    {"5 << >> @6", messages::kUnexpectedToken, "", ""},
    {"5 << << >> @6 >>", messages::kUnexpectedToken, "", ""},
    // undelimited groups are looked through
    {"<< @5 >>", kOk, "5", "5"},
    {"<< << << @5 >> >> >>", kOk, "5", "5"},
    {"<< >> @5", kOk, "5", "5"},
    {"@5 << >>", kOk, "5", "5"},
    {"<< >> << << >> >> @5 << >> << << >> >>", kOk, "5", "5"},
    {"<< << >> @5 >>", kOk, "5", "5"},
    {"<< @- 5 >>", messages::kNegative, "", ""},
    {"<< @- >> 5", messages::kNegative, "", ""},
    {"@- << << 5 >> >>", messages::kNegative, "", ""},
    {"<< 5 @6 >>", messages::kUnexpectedToken, "", ""},
    {"<< 5 >> << @6 >>", messages::kUnexpectedToken, "", ""},
    {"<< 5 >> @( 6 )", messages::kUnexpectedToken, "", ""},
    {"@@<< >>", messages::kExpectedIntegerLiteral, "", ""},
    {"@@<< << >> >>", messages::kExpectedIntegerLiteral, "", ""},
    {"@@<< >> << >>", messages::kExpectedIntegerLiteral, "", ""},
    // the head is the outermost group, however deep the offender lies
    {"@@<< << x >> >>", messages::kExpectedIntegerLiteral, "", ""},
    {"@@<< ( 5 ) >>", messages::kExpectedIntegerLiteral, "", ""},
    {"@@<< - >> x", messages::kExpectedIntegerLiteral, "", ""},
};

// Whether two readings are the same: the same literal (its text and where
// the text lives, so its value too, and its span) or the same diagnostic.
::testing::AssertionResult same_reading(const LiteralReading& a, const LiteralReading& b) {
  if (a.accepted != b.accepted) {
    return ::testing::AssertionFailure() << "one reads a literal, the other does not";
  }
  if (a.accepted) {
    // The text is compared by address and length, not by its characters, so equal digits at
    // another token count as a different literal. A cut stream must therefore still point at the
    // original text, not at a copy.
    if (a.literal.span != b.literal.span || a.literal.text.data() != b.literal.text.data() ||
        a.literal.text.size() != b.literal.text.size()) {
      return ::testing::AssertionFailure() << "different literals";
    }
  } else if (a.diagnostic.message != b.diagnostic.message ||
             a.diagnostic.span != b.diagnostic.span) {
    return ::testing::AssertionFailure()
           << "\"" << a.diagnostic.message << "\" at " << a.diagnostic.span.index << " vs \""
           << b.diagnostic.message << "\" at " << b.diagnostic.span.index;
  }
  return ::testing::AssertionSuccess();
}

TEST(ReadIntegerLiteral, ReadsOrRefusesEachCase) {
  for (const ReaderCase& c : kReaderCases) {
    const auto stream = tokens(c.input);
    SCOPED_TRACE(std::string(c.input) + "  " + describe(stream.view()));
    const LiteralReading reading = read_integer_literal(stream.view());
    if (c.message == kOk) {
      // A failed ASSERT leaves the whole test, not just this row: the checks below read the
      // literal, which means something only in an accepted reading.
      ASSERT_TRUE(reading.accepted)
          << "\"" << reading.diagnostic.message << "\" at " << reading.diagnostic.span.index;
      // Value and text are separate checks: `@0x00_FFu16` must give 255, with prefix, separator
      // and suffix gone, while its text must still be the literal as written.
      EXPECT_EQ(to_decimal(testing::value_of(reading.literal.written)), text_of(c.value));
      EXPECT_EQ(reading.literal.text, c.text);
      EXPECT_EQ(reading.literal.span, stream.expected);
    } else {
      ASSERT_FALSE(reading.accepted) << reading.literal.text;
      EXPECT_EQ(reading.diagnostic.message, c.message);
      EXPECT_EQ(reading.diagnostic.span, stream.expected);
    }
  }
}

TEST(ReadIntegerLiteral, TextPointsAtTheLiteralToken) {
  const auto plain = tokens("<< 0x00_FFu16 >>");
  const LiteralReading read = read_integer_literal(plain.view());
  ASSERT_TRUE(read.accepted);
  // The undelimited group is record 0 and the literal record 1. Comparing addresses shows that the
  // text is a view of that token and not an equal copy.
  EXPECT_EQ(read.literal.text.data(), plain.records[1].text_data);
}

TEST(ReadIntegerLiteral, ReadsAHundredDigitLiteralExactly) {
  const std::string hex = "0x" + std::string(25, 'f') + std::string(50, '0') + std::string(25, 'f');
  const auto stream = single_literal(hex);
  const LiteralReading reading = read_integer_literal(stream.view());
  ASSERT_TRUE(reading.accepted);
  const testing::TestValue value = testing::value_of(reading.literal.written);
  EXPECT_EQ(value.bit_length(), 400u);
  // 25 f's are twelve bytes and a half, on either side of 50 zeros.
  std::vector<std::uint8_t> expected(12, 0xff);
  // The 50 zeros split as one in this byte, 48 in the next 24 bytes and one in 0x0f. In all that
  // is 12 + 1 + 24 + 1 + 12 = 50 bytes, the 400 bits checked above.
  expected.push_back(0xf0);
  expected.insert(expected.end(), 24, 0x00);
  expected.push_back(0x0f);
  expected.insert(expected.end(), 12, 0xff);
  EXPECT_EQ(value.big_endian(), expected);
}

// A small model of the reader, over the input flattened to reading order:
// an oracle for generated streams.
LiteralReading model_reading(TokenView input) {
  if (input.empty()) return {false, {}, {messages::kEndOfInput, Span::call_site()}};
  // The head is taken before undelimited groups are dropped, so `<< << x >> >>` is reported at the
  // outer group's opening and not at x.
  const Span head =
      kind_of(input[0]) == TokenKind::Group ? open_span_of(input[0]) : span_of(input[0]);
  // Undelimited groups are dropped but their contents stay, while a delimited group keeps its own
  // entry ahead of its contents. That entry is no literal, which is why the 5 in `( 5 )` is not
  // taken for the head.
  std::vector<const Token*> order;
  for (const Token& t : input) {
    if (!is_group(t, Delimiter::None)) order.push_back(&t);
  }
  // An index past the end is no integer, so a lone minus needs no check of its own. The minus is
  // joined to the token's text and the parser decides: `- 5` becomes `-5`, while `- lit:-5`
  // becomes `--5` and is refused. Only the verdict leaves this function, because the parsed views
  // point into the local string.
  const auto is_integer = [&](std::size_t i, bool negated) {
    if (i >= order.size() || kind_of(*order[i]) != TokenKind::Literal) return false;
    const std::string text = (negated ? "-" : "") + text_of(token_text(*order[i]));
    return parse_integer_text(text).valid;
  };
  std::size_t literal;
  if (is_integer(0, false)) {
    literal = 0;
  } else if (!order.empty() && kind_of(*order[0]) == TokenKind::Punct && order[0]->ch == U'-' &&
             is_integer(1, true)) {
    literal = 1;
  } else {
    return {false, {}, {messages::kExpectedIntegerLiteral, head}};
  }
  // This has to come before the sign check: for `- 5 6` literal is 1, and order[2], the 6, is
  // reported rather than the minus.
  if (literal + 1 < order.size()) {
    return {false, {}, {messages::kUnexpectedToken, span_of(*order[literal + 1])}};
  }
  const TextView text = token_text(*order[literal]);
  // A sign arrives as a minus token of its own or inside the literal's text, and either way
  // order[0] is the token to report. The sign is tested, not the value, so `- 0` is refused too.
  // The text has a first character, as an empty one would not have parsed.
  if (literal == 1 || text[0] == '-') return {false, {}, {messages::kNegative, span_of(*order[0])}};
  // Parsed again from the token's own text, so that the views in the result point into the input
  // and not into a string already gone.
  const auto parsed = parse_integer_text(text);
  return {true, IntegerLiteral{text, span_of(*order[0]), parsed}, {}};
}

// The bridge copies no more than the reader looks at: reading any stream
// cut after its third token must give what reading the whole stream gives.
TEST(ReadIntegerLiteral, NeverNeedsMoreThanTheTokensLookedAt) {
  const std::vector<std::string> inputs = generated_inputs();
  // Guards against a generator that yields little or nothing, which would let the loop below pass
  // without testing much.
  ASSERT_GT(inputs.size(), 10000u);
  for (const std::string& input : inputs) {
    const auto stream = tokens(input);
    const LiteralReading whole = read_integer_literal(stream.view());
    ASSERT_TRUE(same_reading(whole, model_reading(stream.view()))) << input;
    // Three tokens can matter: a minus, the literal and one token after it. For `- 5 6 7` the 6
    // already settles the diagnostic.
    const std::vector<Token> cut = cut_after_tokens(stream.view(), kTokensLookedAt);
    ASSERT_TRUE(same_reading(whole, read_integer_literal(cut)))
        << input << " cut to " << describe(cut);
  }
  for (const ReaderCase& c : kReaderCases) {
    const auto stream = tokens(c.input);
    const std::vector<Token> cut = cut_after_tokens(stream.view(), kTokensLookedAt);
    EXPECT_TRUE(same_reading(read_integer_literal(stream.view()), read_integer_literal(cut)))
        << c.input << " cut to " << describe(cut);
  }
}

// A delimited group counts as one token whatever it holds, and an undelimited one adds nothing
// beyond its contents. So `<< 1 << 2 >> >> [ 3 ] 4` has four: 1, 2, the bracket group and 4. The
// limit caps the count: 3 gives three there, and 0 gives zero even for a stream that has tokens.
TEST(CountTokens, CountsInReadingOrderUpToTheLimit) {
  struct CountCase {
    std::string_view input;
    std::size_t limit;
    std::size_t count;
  };
  // input | limit | count
  const CountCase cases[] = {
      {"", 3, 0},
      {"<< >> << << >> >>", 3, 0},
      {"5", 3, 1},
      {"- 5", 3, 2},
      {"- 5 6 7 8", 3, 3},
      {"- 5 6 7 8", 10, 5},
      {"- 5 6 7 8", 0, 0},
      {"( 1 2 3 4 )", 3, 1},
      {"<< 1 << 2 >> >> [ 3 ] 4", 3, 3},
      {"<< 1 << 2 >> >> [ 3 ] 4", 10, 4},
      {"<< 1 ( << 2 3 >> ) >>", 10, 2},
  };
  for (const CountCase& c : cases) {
    const auto stream = tokens(c.input);
    EXPECT_EQ(count_tokens(stream.view(), c.limit), c.count) << c.input << " limit " << c.limit;
  }
}

}  // namespace
}  // namespace quorvan
