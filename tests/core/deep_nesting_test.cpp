// Nesting depth is chosen by whoever writes the input: a million undelimited
// groups must read in one pass, as any other records do.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "abi.h"
#include "expansion.h"
#include "literal.h"
#include "support/entry.h"
#include "support/test_memory.h"
#include "support/token_builders.h"
#include "token.h"

namespace {

using quorvan::Delimiter;
using quorvan::Span;
using quorvan::Token;

constexpr std::size_t kDepth = 1'000'000;

TEST(DeepNesting, ReadsExpandsAndCountsThroughAMillionUndelimitedGroups) {
  // Nested or empty, undelimited groups come as records in a row, each
  // passed over one by one.
  std::vector<Token> input(kDepth, quorvan::testing::make_group(Delimiter::None, Span{1}, Span{2}));
  input.push_back(quorvan::testing::make_literal("0x0001", Span{3}));
  const quorvan::LiteralReading reading = quorvan::read_integer_literal(input);
  ASSERT_TRUE(reading.accepted);
  EXPECT_TRUE(reading.literal.text == "0x0001");
  EXPECT_EQ(reading.literal.span, Span{3});
  EXPECT_EQ(quorvan::count_tokens(input, quorvan::kTokensLookedAt), 1u);
  quorvan::testing::TestMemory memory;
  const quorvan::Expansion expansion =
      quorvan::testing::expand(QUORVAN_BYTES, input, false, memory.source());
  ASSERT_EQ(expansion.status, quorvan::Status::Bytes);
  EXPECT_EQ(expansion.bytes.size(), 2u);  // [0, 1]
}

}  // namespace
