// The C entry called as the bridge calls it, with what it gives back
// collected into one comparable value.
#ifndef QUORVAN_TESTS_ENTRY_H
#define QUORVAN_TESTS_ENTRY_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "abi.h"
#include "token.h"

namespace quorvan::testing {

struct EntryOutcome {
  std::uint32_t status = ~std::uint32_t{0};
  int room_calls = 0;
  std::vector<std::uint8_t> bytes;
  std::string message;           // refusal and stop
  std::uint32_t span = 0;        // refusal
  std::uint32_t resolution = 0;  // refusal

  bool operator==(const EntryOutcome& o) const {
    return status == o.status && room_calls == o.room_calls && bytes == o.bytes &&
           message == o.message && span == o.span && resolution == o.resolution;
  }
};

// The bridge's side of the output: a buffer it owns and grows on request,
// or none at all when `fail` is set.
struct Room {
  EntryOutcome* outcome;
  bool fail = false;

  static std::uint8_t* give(void* context, std::size_t size) {
    Room& room = *static_cast<Room*>(context);
    ++room.outcome->room_calls;
    if (room.fail) return nullptr;
    room.outcome->bytes.assign(size, 0xee);  // what the core does not write shows
    return room.outcome->bytes.data();
  }
};

struct EntryCall {
  std::uint32_t macro = QUORVAN_BYTESMIN;
  bool cut = false;
  std::size_t token_size = sizeof(Token);
  std::size_t result_size = sizeof(quorvan_result);
  bool room_fails = false;
};

inline EntryOutcome call_entry(const Token* input, std::size_t count, const EntryCall& call) {
  EntryOutcome outcome;
  Room room{&outcome, call.room_fails};
  quorvan_result result{7, 7, nullptr, 0};  // untouched when the layouts disagree
  outcome.status = quorvan_expand(call.macro, input, count, call.cut, call.token_size,
                                  call.result_size, quorvan_output{&room, Room::give}, &result);
  if (result.message_data != nullptr)
    outcome.message.assign(result.message_data, result.message_size);
  if (outcome.status == static_cast<std::uint32_t>(Status::Refusal)) {
    outcome.span = result.span;
    outcome.resolution = result.resolution;
  }
  return outcome;
}

inline EntryOutcome call_entry(View<Token> input, const EntryCall& call) {
  return call_entry(input.data(), input.size(), call);
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_ENTRY_H
