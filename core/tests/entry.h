// The C entry called as the bridge calls it, with what it gives back
// collected into one comparable value.
#ifndef QUORVAN_TESTS_ENTRY_H
#define QUORVAN_TESTS_ENTRY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "abi.h"
#include "test_memory.h"
#include "token.h"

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

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_ENTRY_H
