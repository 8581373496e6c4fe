/*
 * Checks the flat token records that emit_byte_array and diagnostic_tokens produce. Small builders
 * such as open and punct make rows of Expected, and expect_records walks the real records beside
 * those rows, comparing the kind, the spans and whatever else matters for that kind. Short byte
 * arrays and one diagnostic are compared in full this way. Two further tests index straight into
 * the stream, so they depend on the exact position of the elements and of the message.
 */
#include "output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "printing.h"

namespace quorvan {
namespace {

using testing::describe;

// What a test expects of one output record.
struct Expected {
  TokenKind kind;
  Delimiter delimiter;  // GroupOpen
  char32_t ch;          // Punct
  Spacing spacing;      // Punct
  LiteralKind literal_kind;
  std::uint8_t byte;      // U8Suffixed literal
  TextView text;  // Ident, String literal
};

// Only the kind and the delimiter count for a group open; the other members are filler that
// expect_records does not read for this kind.
Expected open(Delimiter d) { return {TokenKind::GroupOpen, d, 0, Spacing::Alone, {}, 0, {}}; }
Expected close() { return {TokenKind::GroupClose, Delimiter::None, 0, Spacing::Alone, {}, 0, {}}; }
Expected punct(char32_t ch, Spacing s) { return {TokenKind::Punct, Delimiter::None, ch, s, {}, 0, {}}; }
Expected ident(TextView name) {
  return {TokenKind::Ident, Delimiter::None, 0, Spacing::Alone, {}, 0, name};
}
Expected u8_literal(std::uint8_t b) {
  return {TokenKind::Literal, Delimiter::None, 0, Spacing::Alone, LiteralKind::U8Suffixed, b, {}};
}
Expected string_literal(TextView content) {
  return {TokenKind::Literal, Delimiter::None, 0, Spacing::Alone, LiteralKind::String, 0, content};
}

// Compares `actual` with `expected` record by record, looking only at the
// fields each kind uses, and requires every span (and span_open) to be `span`.
void expect_records(TokenView actual, const std::vector<Expected>& expected, Span span) {
  SCOPED_TRACE(describe(actual));
  // This must stop the helper, since with unequal sizes the loop could index past the end of
  // `expected`. It returns from the helper only, so the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i));
    const Token& a = actual[i];
    const Expected& e = expected[i];
    // The switch below chooses fields by the expected kind, so a record of another kind must not
    // get that far.
    ASSERT_EQ(a.kind, e.kind);
    EXPECT_EQ(a.span, span);
    switch (e.kind) {
      case TokenKind::GroupOpen:
        EXPECT_EQ(a.delimiter, e.delimiter);
        EXPECT_EQ(a.span_open, span);
        break;
      case TokenKind::GroupClose: break;
      case TokenKind::Punct:
        EXPECT_EQ(a.ch, static_cast<std::uint32_t>(e.ch));
        EXPECT_EQ(a.spacing, e.spacing);
        break;
      case TokenKind::Ident: EXPECT_EQ(a.text(), e.text); break;
      case TokenKind::Literal:
        EXPECT_EQ(a.literal_kind, e.literal_kind);
        if (e.literal_kind == LiteralKind::U8Suffixed) {
          EXPECT_EQ(a.byte, e.byte);
        } else {
          EXPECT_EQ(a.text(), e.text);
        }
        break;
    }
  }
}

TEST(EmitByteArray, BuildsOneBracketGroupAtTheCallSite) {
  struct ArrayCase {
    std::vector<std::uint8_t> bytes;
    std::vector<Expected> records;
  };
  const auto comma = punct(U',', Spacing::Alone);
  // bytes | records
  const ArrayCase cases[] = {
      {{}, {open(Delimiter::Bracket), close()}},
      {{0}, {open(Delimiter::Bracket), u8_literal(0), close()}},
      {{1, 0}, {open(Delimiter::Bracket), u8_literal(1), comma, u8_literal(0), close()}},
      {{255, 16, 7},
       {open(Delimiter::Bracket), u8_literal(255), comma, u8_literal(16), comma, u8_literal(7),
        close()}},
  };
  for (const ArrayCase& c : cases) {
    // The leading `::` is needed: inside quorvan, plain `testing` finds quorvan::testing, which
    // has no PrintToString.
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    expect_records(emit_byte_array(c.bytes), c.records, Span::call_site());
  }
}

TEST(EmitByteArray, KeepsEveryByteInOrder) {
  std::vector<std::uint8_t> bytes;
  // Descending values, so that no element equals its own index: element 0 is 255 and element 255
  // is 0.
  for (unsigned b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(255 - b));
  const TokenStream out = emit_byte_array(bytes);
  // Open, close, 256 literals and the 255 commas between them: 513 records.
  ASSERT_EQ(out.size(), 2 + 2 * bytes.size() - 1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Record 0 is the open bracket, then literals and commas alternate, so element 2 is record 5
    // and element 255 is record 511.
    EXPECT_EQ(out[1 + 2 * i].byte, bytes[i]) << "element " << i;
  }
}

TEST(DiagnosticTokens, BuildsTheCompileErrorInvocationAtTheSpan) {
  // Differs from the call site, so a record that fell back to the call site would fail.
  const Span span{7};
  const std::vector<Expected> records = {
      punct(U':', Spacing::Joint),
      punct(U':', Spacing::Alone),
      ident("core"),
      punct(U':', Spacing::Joint),
      punct(U':', Spacing::Alone),
      ident("compile_error"),
      punct(U'!', Spacing::Alone),
      open(Delimiter::Brace),
      string_literal(messages::kNegative),
      close(),
  };
  // Eight token trees: seven tokens and the brace group, which is three records.
  expect_records(diagnostic_tokens(Diagnostic{messages::kNegative, span}), records, span);
}

TEST(DiagnosticTokens, CarriesTheMessageTextAsGiven) {
  // The string literal is made by the bridge, which escapes; the core passes
  // the text through untouched, quotes and backslashes included.
  constexpr TextView message = "a \"quoted\" \\ 'message'";
  const TokenStream out = diagnostic_tokens(Diagnostic{message, Span::call_site()});
  ASSERT_EQ(out.size(), 10u);
  // Index 8 is the string literal: seven tokens and the brace open come before it.
  EXPECT_EQ(out[8].text(), message);
  // Same address, not just equal text: the record points at the caller's characters, which must
  // therefore outlive it.
  EXPECT_EQ(out[8].text_data, message.data());
}

}  // namespace
}  // namespace quorvan
