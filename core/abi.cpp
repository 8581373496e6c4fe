#include "abi.h"

#include "bytes.h"
#include "bytesmin.h"
#include "literal.h"
#include "portable.h"

namespace quorvan {

Expansion expand(quorvan_macro macro, TokenView input, bool input_cut) noexcept {
  return guarded([&]() -> Expansion {
    // A cut input must still hold every token the reader can look at;
    // otherwise the bridge's budget and the reader's disagree.
    if (input_cut && count_tokens(input, kTokensLookedAt) < kTokensLookedAt) {
      return Expansion::stop(stops::kShortCutInput);
    }
    switch (macro) {
      case QUORVAN_BYTES: return bytes(input);
      case QUORVAN_BYTESMIN: return bytesmin(input);
    }
    return Expansion::stop(stops::kUnknownMacro);
  });
}

}  // namespace quorvan

extern "C" std::uint32_t quorvan_expand(std::uint32_t macro, const quorvan::Token* input,
                                        std::size_t input_count, bool input_cut,
                                        std::size_t token_size, std::size_t result_size,
                                        quorvan_output output, quorvan_result* result) noexcept {
  using quorvan::Status;
  if (token_size != sizeof(quorvan::Token) || result_size != sizeof(quorvan_result) ||
      result == nullptr) {
    return static_cast<std::uint32_t>(Status::LayoutMismatch);
  }
  quorvan::Expansion expansion =
      input == nullptr && input_count != 0
          ? quorvan::Expansion::stop(quorvan::stops::kNoRecords)
          : quorvan::expand(static_cast<quorvan_macro>(macro),
                            quorvan::TokenView(input, input_count), input_cut);
  if (expansion.status == Status::Bytes) {
    const std::size_t size = expansion.bytes.size();
    std::uint8_t* room = output.room(output.context, size);
    if (room == nullptr) {
      expansion = quorvan::Expansion::stop(quorvan::stops::kOutOfMemory);
    } else if (size != 0) {
      quorvan::copy_bytes(room, expansion.bytes.data(), size);
    }
  }
  // The leading `::` of the error's path is read under the edition of its
  // first colon's span. At a span the user wrote, in a 2015 crate, it names
  // the crate root, where `core` is not found; resolved at the macro's own
  // site it names the extern crates in every edition.
  *result =
      quorvan_result{expansion.diagnostic.span.index, QUORVAN_MIXED_SITE,
                     expansion.diagnostic.message.data(), expansion.diagnostic.message.size()};
  return static_cast<std::uint32_t>(expansion.status);
}
