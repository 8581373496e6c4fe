// The C entry called as the bridge calls it: with what it gives back
// collected into one comparable value (`call_entry`), or as the Expansion of
// the conversions (`expand`), for tests that compare with one.
#ifndef QUORVAN_TESTS_ENTRY_H
#define QUORVAN_TESTS_ENTRY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "abi.h"
#include "expansion.h"
#include "test_memory.h"
#include "token.h"
#include "workspace.h"

namespace quorvan::testing {

struct EntryOutcome {
  std::uint32_t status = ~std::uint32_t{0};
  std::size_t requests = 0;  // of memory
  std::vector<std::uint8_t> bytes;
  std::string message;     // refusal and stop
  std::uint32_t span = 0;  // refusal

  bool operator==(const EntryOutcome& o) const {
    return status == o.status && requests == o.requests && bytes == o.bytes &&
           message == o.message && span == o.span;
  }
};

struct EntryCall {
  std::uint32_t macro = QUORVAN_BYTESMIN;
  bool cut = false;
  std::size_t token_size = sizeof(Token);
  std::size_t result_size = sizeof(quorvan_result);
  bool memory_refused = false;
};

inline EntryOutcome call_entry(const Token* input, std::size_t count, const EntryCall& call) {
  EntryOutcome outcome;
  TestMemory memory(call.memory_refused);
  // Untouched when the layouts disagree.
  quorvan_result result{nullptr, 0, 7, 7};
  outcome.status = quorvan_expand(call.macro, input, count, call.cut, call.token_size,
                                  call.result_size, memory.source(), &result);
  outcome.requests = memory.requests().size();
  if (result.message_data != nullptr)
    outcome.message.assign(result.message_data, result.message_size);
  if (outcome.status == static_cast<std::uint32_t>(Status::Refusal)) outcome.span = result.span;
  if (outcome.status == static_cast<std::uint32_t>(Status::Bytes)) {
    // The array starts the one block the core asked for, and must lie within it.
    if (memory.first_block() == nullptr || result.byte_count > 8 * memory.requests().front()) {
      outcome.message = "the array lies outside the memory asked for";
    } else {
      const auto* block = reinterpret_cast<const std::uint8_t*>(memory.first_block());
      outcome.bytes.assign(block, block + result.byte_count);
    }
  }
  return outcome;
}

inline EntryOutcome call_entry(View<Token> input, const EntryCall& call) {
  return call_entry(input.data(), input.size(), call);
}

// `macro` over `input` through the C entry, with `memory`: the bytes at the
// start of the block `memory` gave, or the message and span of the result.
inline Expansion expand(std::uint32_t macro, TokenView input, bool cut, Memory memory) {
  struct Lender {
    Memory memory;
    std::uint64_t* block = nullptr;
    static std::uint64_t* room(void* context, std::size_t words) {
      Lender& lender = *static_cast<Lender*>(context);
      lender.block = lender.memory.room(lender.memory.context, words);
      return lender.block;
    }
  } lender{memory};
  quorvan_result result{nullptr, 0, 0, 0};
  const auto status = static_cast<Status>(quorvan_expand(macro, input.data(), input.size(), cut,
                                                         sizeof(Token), sizeof(quorvan_result),
                                                         Memory{&lender, &Lender::room}, &result));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(lender.block);
  return Expansion{status,
                   {status == Status::Bytes ? bytes : nullptr, result.byte_count},
                   Diagnostic{{result.message_data, result.message_size}, Span{result.span}}};
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_ENTRY_H
