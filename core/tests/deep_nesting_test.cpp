// Nesting depth is chosen by whoever writes the input, so walking it must not
// recurse: a million nested groups would overflow any thread's stack (and
// ASan's larger frames make that sooner) if it did.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "abi.h"
#include "diagnostic.h"
#include "literal.h"
#include "test_memory.h"
#include "token.h"

namespace {

using quorvan::Delimiter;
using quorvan::Span;
using quorvan::Token;

constexpr std::size_t kDepth = 1'000'000;

// `depth` groups of `delimiter` around `inner`, then `after`.
std::vector<Token> nested(Delimiter delimiter, std::size_t depth, const std::vector<Token>& inner,
                          const std::vector<Token>& after = {}) {
  std::vector<Token> out;
  out.reserve(2 * depth + inner.size() + after.size());
  for (std::size_t i = 0; i < depth; ++i) {
    out.push_back(quorvan::make_group_open(delimiter, Span{1}, Span{2}));
  }
  out.insert(out.end(), inner.begin(), inner.end());
  for (std::size_t i = 0; i < depth; ++i)
    out.push_back(quorvan::make_group_close(Span::call_site()));
  out.insert(out.end(), after.begin(), after.end());
  return out;
}

TEST(DeepNesting, ReadsThroughAMillionUndelimitedGroups) {
  const std::vector<Token> input =
      nested(Delimiter::None, kDepth, {quorvan::make_literal("5", Span{3})});
  const quorvan::LiteralReading reading = quorvan::read_integer_literal(input);
  ASSERT_TRUE(reading.accepted);
  EXPECT_TRUE(reading.literal.text == "5");
  EXPECT_EQ(reading.literal.span, Span{3});
}

TEST(DeepNesting, SkipsAMillionGroupsInsideADelimitedOne) {
  // The bridge never sends a delimited group's contents, but the reader must
  // pass over them without recursing if they come.
  const std::vector<Token> input =
      nested(Delimiter::Parenthesis, kDepth, {}, {quorvan::make_literal("5", Span{3})});
  const quorvan::LiteralReading reading = quorvan::read_integer_literal(input);
  ASSERT_FALSE(reading.accepted);
  EXPECT_EQ(reading.diagnostic.message, quorvan::messages::kExpectedIntegerLiteral);
  EXPECT_EQ(reading.diagnostic.span, Span{2});  // the outermost group's opening delimiter
}

TEST(DeepNesting, ExpandsAndCountsThroughAMillionEmptyGroups) {
  // Empty undelimited groups before the literal are passed over one by one.
  std::vector<Token> input;
  for (std::size_t i = 0; i < kDepth; ++i) {
    input.push_back(quorvan::make_group_open(Delimiter::None, Span{1}, Span{2}));
    input.push_back(quorvan::make_group_close(Span::call_site()));
  }
  input.push_back(quorvan::make_literal("0x0001", Span{3}));
  EXPECT_EQ(quorvan::count_tokens(input, quorvan::kTokensLookedAt), 1u);
  quorvan::testing::TestMemory memory;
  const quorvan::Expansion expansion =
      quorvan::expand(QUORVAN_BYTES, input, false, memory.source());
  ASSERT_EQ(expansion.status, quorvan::Status::Bytes);
  EXPECT_EQ(expansion.bytes.size(), 2u);  // [0, 1]
}

}  // namespace
