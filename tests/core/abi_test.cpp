#include "abi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostic.h"
#include "expansion.h"
#include "literal.h"
#include "support/entry.h"
#include "support/expansion_rendering.h"
#include "support/generated_streams.h"
#include "support/test_memory.h"
#include "support/token_builders.h"
#include "token.h"

namespace quorvan {
namespace {

using testing::call_entry;
using testing::cut_after_tokens;
using testing::EntryCall;
using testing::EntryOutcome;
using testing::error_at;
using testing::expand;
using testing::generated_inputs;
using testing::make_literal;
using testing::span_at;
using testing::span_open_at;
using testing::tokens;

// Every status through the C entry, with what it writes for each: the bytes
// at the start of the caller's memory (asked for once), or the message and
// span of a refusal (no memory asked for), or a stop's message; a layout
// mismatch writes nothing.
TEST(QuorvanExpand, WritesWhatEachStatusPromises) {
  constexpr std::uint32_t kBytes = QUORVAN_STATUS_BYTES, kRefusal = QUORVAN_STATUS_REFUSAL,
                          kStop = QUORVAN_STATUS_STOP,
                          kLayoutMismatch = QUORVAN_STATUS_LAYOUT_MISMATCH;
  struct EntryCase {
    std::string input;
    EntryCall call;
    EntryOutcome expected;
  };
  const auto refusal = [](TextView message, Span span) {
    return EntryOutcome{kRefusal, 0, {}, testing::text_of(message), span.index};
  };
  const auto stop = [](TextView message, std::size_t requests = 0) {
    return EntryOutcome{kStop, requests, {}, testing::text_of(message), 0};
  };
  const EntryOutcome layout{kLayoutMismatch, 0, {}, "", 0};
  // input | call: macro, cut, token size, result size, memory refused | outcome
  const EntryCase cases[] = {
      {"0x0001", {QUORVAN_BYTES}, {kBytes, 1, {0, 1}, "", 0}},
      {"0x0001", {QUORVAN_BYTESMIN}, {kBytes, 1, {1}, "", 0}},
      {"<< 0x00 >>", {QUORVAN_BYTES}, {kBytes, 1, {0}, "", 0}},
      {"0o777", {QUORVAN_BYTES}, {kBytes, 1, {1, 255}, "", 0}},
      {"007", {QUORVAN_BYTES}, refusal(messages::kLeadingZerosDecimal, span_at(0))},
      {"", {QUORVAN_BYTESMIN}, refusal(messages::kEndOfInput, Span::call_site())},
      {"( 5 )", {QUORVAN_BYTESMIN}, refusal(messages::kExpectedIntegerLiteral, span_open_at(0))},
      // a cut input holding the three tokens looked at
      {"5 6 7", {QUORVAN_BYTESMIN, true}, refusal(messages::kUnexpectedToken, span_at(1))},
      {"- 5 << 6", {QUORVAN_BYTESMIN, true}, refusal(messages::kUnexpectedToken, span_at(3))},
      // a cut input must hold every token the reader can look at
      {"", {QUORVAN_BYTESMIN, true}, stop(stops::kShortCutInput)},
      {"- 5", {QUORVAN_BYTESMIN, true}, stop(stops::kShortCutInput)},
      {"5 << 6 >>", {QUORVAN_BYTES, true}, stop(stops::kShortCutInput)},
      {"( 1 2 3 )", {QUORVAN_BYTESMIN, true}, stop(stops::kShortCutInput)},
      {"5", {2}, stop(stops::kUnknownMacro)},
      {"5",
       {QUORVAN_BYTESMIN, false, sizeof(Token), sizeof(quorvan_result), true},
       stop(stops::kOutOfMemory, 1)},
      {"0x0001",
       {QUORVAN_BYTES, false, sizeof(Token), sizeof(quorvan_result), true},
       stop(stops::kOutOfMemory, 1)},
      {"5", {QUORVAN_BYTES, false, sizeof(Token) - 8}, layout},
      {"5", {QUORVAN_BYTESMIN, false, sizeof(Token) + 1}, layout},
      {"5", {QUORVAN_BYTESMIN, false, 0}, layout},
      {"5", {QUORVAN_BYTESMIN, false, sizeof(Token), sizeof(quorvan_result) - 1}, layout},
  };
  for (const EntryCase& c : cases) {
    const auto stream = tokens(c.input);
    const EntryOutcome got = call_entry(stream.view(), c.call);
    EXPECT_TRUE(got == c.expected)
        << c.input << " macro " << c.call.macro << " sizes " << c.call.token_size << "/"
        << c.call.result_size << ": status " << got.status << ", " << got.requests
        << " memory requests, " << got.bytes.size() << " bytes, \"" << got.message << "\" @"
        << got.span;
  }
}

TEST(QuorvanExpand, RefusesRecordsItCannotReach) {
  EntryOutcome got = call_entry(nullptr, 1, EntryCall{});
  EXPECT_EQ(got.status, static_cast<std::uint32_t>(Status::Stop));
  EXPECT_EQ(got.message, testing::text_of(stops::kNoRecords));
  got = call_entry(nullptr, 0, EntryCall{});
  EXPECT_EQ(got.status, static_cast<std::uint32_t>(Status::Refusal));  // the empty input's
  EXPECT_EQ(got.message, testing::text_of(messages::kEndOfInput));
  // Without a result record there is nowhere to write, and memory is not asked for.
  testing::TestMemory memory;
  const Token literal = make_literal("5", span_at(0));
  EXPECT_EQ(quorvan_expand(QUORVAN_BYTES, &literal, 1, false, sizeof(Token), sizeof(quorvan_result),
                           memory.source(), nullptr),
            static_cast<std::uint32_t>(Status::NoResult));
  EXPECT_TRUE(memory.requests().empty());
}

// What the bridge sends, cut after the tokens the reader looks at and
// flagged as cut when records were left out, expands like the whole input.
TEST(Expand, GivesTheSameOutputForACutInput) {
  for (const std::string& input : generated_inputs()) {
    const auto stream = tokens(input);
    const std::vector<Token> cut = cut_after_tokens(stream.view(), kTokensLookedAt);
    const bool was_cut = cut.size() < stream.records.size();
    for (const quorvan_macro macro : {QUORVAN_BYTES, QUORVAN_BYTESMIN}) {
      const auto expand_as = [&](bool as_cut) {
        return [&, as_cut](TokenView tokens, Memory memory) {
          return expand(macro, tokens, as_cut, memory);
        };
      };
      ASSERT_EQ(testing::expand_and_render(expand_as(was_cut), cut),
                testing::expand_and_render(expand_as(false), stream.view()))
          << input << " macro " << macro;
    }
  }
}

}  // namespace
}  // namespace quorvan
