// The one C entry point the Rust bridge calls.
//
// Protocol, one call per macro invocation:
//  1. The bridge flattens the invocation's tokens into `Token` records
//     (token.h) in pre-order. Spans travel as indices into the bridge's own
//     table, index 0 being the call site. A delimited group is one record,
//     without its contents; an undelimited group is a record followed by its
//     contents, with nothing to mark where they end. The bridge stops after
//     the `kTokensLookedAt`-th token in reading order and says so with
//     `input_cut`.
//  2. The core reads the literal, works out the memory its conversion
//     takes and returns a `Status`:
//     - Bytes: it asked `memory.room` once for that memory, built the value
//       there and wrote the array's `byte_count` bytes, in order, at its
//       start;
//     - Refusal: `result` holds the message and the index of the span it
//       points at; no memory was asked for;
//     - Stop: `result` holds the message of the panic that fails the macro
//       (among them the out-of-memory one, when `room` gave nothing);
//     - LayoutMismatch: `token_size` or `result_size` is not the core's, and
//       nothing was written.
//     Messages are string constants of the core, valid for as long as it is
//     loaded. The memory belongs to the bridge throughout.
// Nothing is kept between calls; the core reads no more than `input_count`
// records, asks for memory at most once, and writes no more than it asked
// for. It is built without exceptions, so none can leave it.
#ifndef QUORVAN_ABI_H
#define QUORVAN_ABI_H

#include <cstddef>
#include <cstdint>

#include "expansion.h"
#include "token.h"
#include "workspace.h"

extern "C" {

enum quorvan_macro : std::uint32_t {
  QUORVAN_BYTES = 0,
  QUORVAN_BYTESMIN = 1,
};

// The bridge's memory: `room(context, words)` returns that many writable,
// aligned 64-bit words, or null when it has no memory for them.
typedef quorvan::Memory quorvan_memory;

struct quorvan_result {
  const char* message_data;  // Refusal and Stop: UTF-8, not terminated
  std::size_t message_size;
  std::size_t byte_count;  // Bytes: the array's length
  std::uint32_t span;      // Refusal: the index of the span the error points at
};

// Returns a quorvan::Status as an integer; see above.
std::uint32_t quorvan_expand(std::uint32_t macro, const quorvan::Token* input,
                             std::size_t input_count, bool input_cut, std::size_t token_size,
                             std::size_t result_size, quorvan_memory memory,
                             quorvan_result* result) noexcept;

}  // extern "C"

namespace quorvan {

// The numbers and offsets that src/bridge/abi.rs writes down too; a change
// here needs the same change there (its tests check the other side).
static_assert(static_cast<std::uint32_t>(Status::Bytes) == 0 &&
                  static_cast<std::uint32_t>(Status::Refusal) == 1 &&
                  static_cast<std::uint32_t>(Status::Stop) == 2 &&
                  static_cast<std::uint32_t>(Status::LayoutMismatch) == 3 &&
                  static_cast<std::uint32_t>(Status::NoResult) == 4,
              "statuses as the bridge numbers them");
static_assert(static_cast<int>(TokenKind::Group) == 0 && static_cast<int>(TokenKind::Punct) == 1 &&
                  static_cast<int>(TokenKind::Ident) == 2 &&
                  static_cast<int>(TokenKind::Literal) == 3,
              "token kinds as the bridge numbers them");
static_assert(static_cast<int>(Delimiter::Parenthesis) == 0 &&
                  static_cast<int>(Delimiter::Brace) == 1 &&
                  static_cast<int>(Delimiter::Bracket) == 2 &&
                  static_cast<int>(Delimiter::None) == 3,
              "delimiters as the bridge numbers them");
static_assert(offsetof(Token, kind) == 0 && offsetof(Token, delimiter) == 1 &&
                  offsetof(Token, ch) == 4 && offsetof(Token, span) == 8 &&
                  offsetof(Token, span_open) == 12 && offsetof(Token, text_data) == 16 &&
                  offsetof(Token, text_size) == 16 + sizeof(void*) &&
                  sizeof(Token) == 16 + 2 * sizeof(void*),
              "the token record as the bridge lays it out");
static_assert(offsetof(quorvan_result, message_data) == 0 &&
                  offsetof(quorvan_result, message_size) == sizeof(void*) &&
                  offsetof(quorvan_result, byte_count) == 2 * sizeof(void*) &&
                  offsetof(quorvan_result, span) == 3 * sizeof(void*) &&
                  sizeof(quorvan_result) == 4 * sizeof(void*),
              "the result record as the bridge lays it out");
static_assert(offsetof(quorvan_memory, context) == 0 &&
                  offsetof(quorvan_memory, room) == sizeof(void*) &&
                  sizeof(quorvan_memory) == 2 * sizeof(void*),
              "the memory record as the bridge lays it out");

// The entry without the C calling convention, for tests.
Expansion expand(quorvan_macro macro, TokenView input, bool input_cut, Memory memory) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_ABI_H
