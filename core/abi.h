// The one C entry point the Rust bridge calls.
//
// Protocol, one call per macro invocation:
//  1. The bridge flattens the invocation's tokens into `Token` records
//     (token.h) in pre-order. Spans travel as indices into the bridge's own
//     table, index 0 being the call site. Delimited groups come without
//     their contents; undelimited groups with them. The bridge stops after
//     the `kTokensLookedAt`-th token in reading order and says so with
//     `input_cut`.
//  2. The core expands and, on success, hands the output records to
//     `sink.receive` once, before returning. The records and the text they
//     point at belong to the core and are valid only during that call.
//  3. The return value is a `Status`; on anything but Ok the sink was not
//     called.
// Nothing is kept between calls, and no exception leaves the entry.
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

struct quorvan_sink {
  void* context;
  void (*receive)(void* context, const quorvan::Token* tokens, std::size_t count);
};

// Returns a quorvan::Status as an integer. `token_size` is the bridge's
// sizeof(Token): a mismatch means the two sides were built from different
// layouts, and is refused as Status::AbiMismatch.
std::uint32_t quorvan_expand(std::uint32_t macro, const quorvan::Token* input,
                             std::size_t input_count, bool input_cut, std::size_t token_size,
                             quorvan_sink sink) noexcept;

}  // extern "C"

namespace quorvan {

// Runs `expand` and turns every exception into a status, so nothing unwinds
// into the caller. Separate from the entry so tests can inject failures.
template <typename Expand>
Expansion guarded(Expand&& expand) noexcept {
  try {
    return expand();
  } catch (const std::bad_alloc&) {
    return Expansion::stop(Status::OutOfMemory);
  } catch (...) {
    return Expansion::stop(Status::InternalError);
  }
}

// The entry without the C calling convention, for tests.
Expansion expand(quorvan_macro macro, TokenView input, bool input_cut) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_ABI_H
