/*
 * Tests the C entry point, the guard that turns exceptions into statuses, and the expansion of cut
 * input. The entry tests pass token records and a RecordingSink to quorvan_expand, then compare
 * the returned status and the number of sink calls. An error in the macro's input still counts as
 * success: it returns Status::Ok, and the sink receives tokens that spell the compile error. A
 * wrong token size, a cut input that is too short, an unknown macro number or a null pointer with
 * a nonzero count returns another status and leaves the sink uncalled.
 */
#include "abi.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostic.h"
#include "expansion_rendering.h"
#include "generated_streams.h"
#include "literal.h"
#include "output.h"
#include "token_builders.h"

namespace quorvan {
namespace {

using testing::cut_after_tokens;
using testing::error_at;
using testing::generated_inputs;
using testing::render;
using testing::span_at;
using testing::tokens;

TEST(Guarded, TurnsExceptionsIntoStatuses) {
  EXPECT_EQ(guarded([]() -> Expansion { throw std::bad_alloc(); }).status, Status::OutOfMemory);
  EXPECT_EQ(guarded([]() -> Expansion { throw std::runtime_error("boom"); }).status,
            Status::InternalError);
  // An int does not derive from std::exception, so a handler for that type alone would let this
  // one through.
  EXPECT_EQ(guarded([]() -> Expansion { throw 42; }).status, Status::InternalError);

  const std::vector<std::uint8_t> seven = {7};
  // A normal return passes through unchanged, tokens included: one byte makes three records, the
  // open bracket, the literal 7 and the close bracket.
  const Expansion passed = guarded([&] { return Expansion{Status::Ok, emit_byte_array(seven)}; });
  EXPECT_EQ(render(passed), "[7]");
}

// Records every call of the sink, copying what it receives while it is valid.
struct RecordingSink {
  int calls = 0;
  std::vector<Token> received;

  // The sink carries a bare pointer to this object, which must stay alive and in place until
  // quorvan_expand returns.
  quorvan_sink sink() { return quorvan_sink{this, &RecordingSink::receive}; }

  static void receive(void* context, const Token* records, std::size_t count) {
    auto* self = static_cast<RecordingSink*>(context);
    ++self->calls;
    // Assigning replaces earlier records, so a second call would show only in the call count.
    self->received.assign(records, records + count);
  }
};

Status expand_through_abi(quorvan_macro macro, TokenView input, bool cut, std::size_t token_size,
                          RecordingSink& sink) {
  return static_cast<Status>(
      quorvan_expand(macro, input.begin(), input.size(), cut, token_size, sink.sink()));
}

TEST(QuorvanExpand, CallsTheSinkOnceOnSuccess) {
  struct SuccessCase {
    quorvan_macro macro;
    std::string input;
    bool cut;
    std::string expected;
  };
  // macro | input | cut | output
  const SuccessCase cases[] = {
      {QUORVAN_BYTES, "0x0001", false, "[0, 1]"},
      {QUORVAN_BYTESMIN, "0x0001", false, "[1]"},
      {QUORVAN_BYTES, "@007", false, error_at(messages::kLeadingZerosDecimal, span_at(0))},
      {QUORVAN_BYTESMIN, "", false, error_at(messages::kEndOfInput, Span::call_site())},
      // a cut input holding the three tokens looked at
      {QUORVAN_BYTESMIN, "5 6 7", true, error_at(messages::kUnexpectedToken, span_at(1))},
      {QUORVAN_BYTESMIN, "- 5 << 6", true, error_at(messages::kUnexpectedToken, span_at(3))},
  };
  for (const SuccessCase& c : cases) {
    SCOPED_TRACE(c.input);
    const auto stream = tokens(c.input);
    RecordingSink sink;
    EXPECT_EQ(expand_through_abi(c.macro, stream.view(), c.cut, sizeof(Token), sink), Status::Ok);
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(render(Status::Ok, sink.received), c.expected);
  }
}

TEST(QuorvanExpand, RefusesWithoutCallingTheSink) {
  struct RefusalCase {
    // A plain integer rather than quorvan_macro, so that the table can hold 2, which names no
    // macro.
    std::uint32_t macro;
    std::string input;
    bool cut;
    std::size_t token_size;
    Status status;
  };
  // macro | input | cut | token size | status
  const RefusalCase cases[] = {
      {QUORVAN_BYTES, "5", false, sizeof(Token) - 8, Status::AbiMismatch},
      {QUORVAN_BYTESMIN, "5", false, sizeof(Token) + 1, Status::AbiMismatch},
      {QUORVAN_BYTESMIN, "5", false, 0, Status::AbiMismatch},
      // a cut input must hold every token the reader can look at
      {QUORVAN_BYTESMIN, "", true, sizeof(Token), Status::InternalError},
      {QUORVAN_BYTESMIN, "- 5", true, sizeof(Token), Status::InternalError},
      {QUORVAN_BYTES, "5 << 6 >>", true, sizeof(Token), Status::InternalError},
      {QUORVAN_BYTESMIN, "( 1 2 3 )", true, sizeof(Token), Status::InternalError},
      // no such macro
      {2, "5", false, sizeof(Token), Status::InternalError},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.input + " macro " + std::to_string(c.macro) + " size " +
                 std::to_string(c.token_size));
    const auto stream = tokens(c.input);
    RecordingSink sink;
    const auto status = static_cast<Status>(quorvan_expand(
        c.macro, stream.records.data(), stream.records.size(), c.cut, c.token_size, sink.sink()));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(sink.calls, 0);
  }
}

// What the bridge sends, cut after the tokens the reader looks at and
// flagged as cut when records were left out, expands like the whole input.
TEST(Expand, GivesTheSameOutputForACutInput) {
  for (const std::string& input : generated_inputs()) {
    const auto stream = tokens(input);
    const std::vector<Token> cut = cut_after_tokens(stream.view(), kTokensLookedAt);
    // The flag is set only when records were dropped, because a short whole input marked as cut is
    // refused: `- 5` with the flag gives InternalError in the table above.
    const bool was_cut = cut.size() < stream.records.size();
    for (const quorvan_macro macro : {QUORVAN_BYTES, QUORVAN_BYTESMIN}) {
      // An error renders with its span, so a cut that moved the span would fail here even if the
      // message stayed the same.
      ASSERT_EQ(render(expand(macro, cut, was_cut)), render(expand(macro, stream.view(), false)))
          << input << " macro " << macro;
    }
  }
}

TEST(QuorvanExpand, RefusesRecordsItCannotReach) {
  RecordingSink sink;
  EXPECT_EQ(quorvan_expand(QUORVAN_BYTESMIN, nullptr, 1, false, sizeof(Token), sink.sink()),
            static_cast<std::uint32_t>(Status::InternalError));
  // With a count of 0 the null pointer is a valid empty input.
  EXPECT_EQ(quorvan_expand(QUORVAN_BYTESMIN, nullptr, 0, false, sizeof(Token), sink.sink()),
            static_cast<std::uint32_t>(Status::Ok));
  // Both calls share this sink, so a total of 1 also shows that the refused first call never
  // reached it.
  EXPECT_EQ(sink.calls, 1);  // the empty input's compile error
}

}  // namespace
}  // namespace quorvan
