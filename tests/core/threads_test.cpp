// Several threads expanding at once through the C entry, as a compiler that
// expands macros in parallel would. Built with ThreadSanitizer this shows the
// core shares no mutable state between invocations; in any build, each
// thread must see exactly the output a lone invocation gives.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "abi.h"
#include "support/entry.h"
#include "support/token_builders.h"
#include "token.h"

namespace {

using quorvan::Delimiter;
using quorvan::Span;
using quorvan::Token;

using quorvan::testing::EntryCall;
using quorvan::testing::EntryOutcome;

struct Case {
  quorvan_macro macro;
  std::vector<Token> input;
};

EntryOutcome run(const Case& c) {
  EntryCall call;
  call.macro = c.macro;
  return quorvan::testing::call_entry(c.input, call);
}

// Inputs that take every path: byte arrays of several sizes, each reading
// refusal, the leading-zeros refusal, undelimited groups.
std::vector<Case> cases(const std::string& long_hex, const std::string& long_decimal) {
  const Span a{1};
  const Span b{2};
  const Span c{3};
  return {
      {QUORVAN_BYTESMIN, {quorvan::testing::make_literal("0x0001", a)}},
      {QUORVAN_BYTES, {quorvan::testing::make_literal("0x0001", a)}},
      {QUORVAN_BYTES, {quorvan::testing::make_literal(long_hex, a)}},
      {QUORVAN_BYTESMIN, {quorvan::testing::make_literal(long_decimal, a)}},
      {QUORVAN_BYTES, {quorvan::testing::make_literal("007", a)}},
      {QUORVAN_BYTESMIN, {}},
      {QUORVAN_BYTESMIN,
       {quorvan::testing::make_punct(U'-', a), quorvan::testing::make_literal("5", b)}},
      {QUORVAN_BYTES,
       {quorvan::testing::make_literal("5", a), quorvan::testing::make_ident("x", b)}},
      {QUORVAN_BYTESMIN,
       {quorvan::testing::make_group(Delimiter::None, a, b),
        quorvan::testing::make_literal("1_000u64", c)}},
      {QUORVAN_BYTES, {quorvan::testing::make_literal("1.5", a)}},
  };
}

TEST(Threads, ParallelExpansionsMatchLoneOnes) {
  const std::string long_hex = "0x00" + std::string(2000, 'f');
  const std::string long_decimal(600, '7');
  const std::vector<Case> table = cases(long_hex, long_decimal);
  std::vector<EntryOutcome> expected;
  for (const Case& c : table) expected.push_back(run(c));

  constexpr unsigned kThreads = 8;
  constexpr unsigned kRounds = 200;
  std::atomic<unsigned> mismatches{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (unsigned round = 0; round < kRounds; ++round) {
        // Each thread walks the table from its own offset, so different
        // paths run side by side.
        const std::size_t i = (t + round) % table.size();
        if (!(run(table[i]) == expected[i])) mismatches.fetch_add(1);
      }
    });
  }
  go.store(true);
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0u);
}

}  // namespace
