// The one C entry point the Rust bridge calls.
//
// Protocol, one call per macro invocation:
//  1. The bridge flattens the invocation's tokens into `Token` records
//     (token.h) in pre-order. Spans travel as indices into the bridge's own
//     table, index 0 being the call site. Delimited groups come without
//     their contents; undelimited groups with them. The bridge stops after
//     the `kTokensLookedAt`-th token in reading order and says so with
//     `input_cut`.
//  2. The core reads and converts the literal and returns a `Status`:
//     - Bytes: it asked `output.room` once for as many bytes as the array
//       has and wrote them there, in order;
//     - Refusal: `result` holds the message, the span index and where the
//       error's path resolves;
//     - Stop: `result` holds the message of the panic that fails the macro;
//     - LayoutMismatch: `token_size` or `result_size` is not the core's, and
//       nothing was written.
//     Messages are string constants of the core, valid for as long as it is
//     loaded. The output bytes belong to the bridge throughout.
// Nothing is kept between calls, and no exception leaves the entry; the core
// reads no more than `input_count` records and writes no more bytes than it
// asked room for.
#ifndef QUORVAN_ABI_H
#define QUORVAN_ABI_H

#include <cstddef>
#include <cstdint>
#include <new>

#include "expansion.h"
#include "token.h"

extern "C" {

enum quorvan_macro : std::uint32_t {
  QUORVAN_BYTES = 0,
  QUORVAN_BYTESMIN = 1,
};

// Where the first colon of a compile error's `::core::compile_error!` path
// resolves (its location is the diagnostic's span either way).
enum quorvan_resolution : std::uint32_t {
  QUORVAN_AS_SPAN = 0,     // as the span says
  QUORVAN_MIXED_SITE = 1,  // at the macro's own site: `span.resolved_at(Span::mixed_site())`
};

// The bridge's byte buffer: `room` returns `size` writable bytes, or null
// when it has no memory for them.
struct quorvan_output {
  void* context;
  std::uint8_t* (*room)(void* context, std::size_t size);
};

struct quorvan_result {
  std::uint32_t span;        // Refusal: the index of the span the error points at
  std::uint32_t resolution;  // Refusal: a quorvan_resolution
  const char* message_data;  // Refusal and Stop: UTF-8, not terminated
  std::size_t message_size;
};

// Returns a quorvan::Status as an integer; see above.
std::uint32_t quorvan_expand(std::uint32_t macro, const quorvan::Token* input,
                             std::size_t input_count, bool input_cut, std::size_t token_size,
                             std::size_t result_size, quorvan_output output,
                             quorvan_result* result) noexcept;

}  // extern "C"

namespace quorvan {

// The numbers and offsets that src/bridge.rs writes down too; a change here
// needs the same change there (its tests check the other side).
static_assert(static_cast<std::uint32_t>(Status::Bytes) == 0 &&
                  static_cast<std::uint32_t>(Status::Refusal) == 1 &&
                  static_cast<std::uint32_t>(Status::Stop) == 2 &&
                  static_cast<std::uint32_t>(Status::LayoutMismatch) == 3,
              "statuses as the bridge numbers them");
static_assert(static_cast<int>(TokenKind::GroupOpen) == 0 &&
                  static_cast<int>(TokenKind::GroupClose) == 1 &&
                  static_cast<int>(TokenKind::Punct) == 2 &&
                  static_cast<int>(TokenKind::Ident) == 3 &&
                  static_cast<int>(TokenKind::Literal) == 4,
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
static_assert(offsetof(quorvan_result, span) == 0 && offsetof(quorvan_result, resolution) == 4 &&
                  offsetof(quorvan_result, message_data) == 8 &&
                  offsetof(quorvan_result, message_size) == 8 + sizeof(void*) &&
                  sizeof(quorvan_result) == 8 + 2 * sizeof(void*),
              "the result record as the bridge lays it out");

// Runs `expand` and turns every exception into a stop, so nothing unwinds
// into the caller. Separate from the entry so tests can inject failures.
template <typename Expand>
Expansion guarded(Expand&& expand) noexcept {
  try {
    return expand();
  } catch (const std::bad_alloc&) {
    return Expansion::stop(stops::kOutOfMemory);
  } catch (...) {
    return Expansion::stop(stops::kUnexpectedException);
  }
}

// The entry without the C calling convention, for tests.
Expansion expand(quorvan_macro macro, TokenView input, bool input_cut) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_ABI_H
