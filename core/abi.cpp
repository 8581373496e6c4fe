#include "abi.h"

#include "bytes.h"
#include "bytesmin.h"
#include "literal.h"

namespace quorvan {

Expansion expand(quorvan_macro macro, TokenView input, bool input_cut) noexcept {
  return guarded([&]() -> Expansion {
    // A cut input must still hold every token the reader can look at;
    // otherwise the bridge's budget and the reader's disagree.
    if (input_cut && count_tokens(input, kTokensLookedAt) < kTokensLookedAt) {
      return Expansion::stop(Status::InternalError);
    }
    switch (macro) {
      case QUORVAN_BYTES: return bytes(input);
      case QUORVAN_BYTESMIN: return bytesmin(input);
    }
    return Expansion::stop(Status::InternalError);
  });
}

}  // namespace quorvan

extern "C" std::uint32_t quorvan_expand(std::uint32_t macro, const quorvan::Token* input,
                                        std::size_t input_count, bool input_cut,
                                        std::size_t token_size, quorvan_sink sink) noexcept {
  using quorvan::Status;
  if (token_size != sizeof(quorvan::Token)) return static_cast<std::uint32_t>(Status::AbiMismatch);
  if (input == nullptr && input_count != 0) return static_cast<std::uint32_t>(Status::InternalError);
  const quorvan::Expansion result = quorvan::expand(static_cast<quorvan_macro>(macro),
                                                    quorvan::TokenView(input, input_count), input_cut);
  if (result.status == Status::Ok) sink.receive(sink.context, result.tokens.data(), result.tokens.size());
  return static_cast<std::uint32_t>(result.status);
}
