// The C entry (abi.h): the records checked, then the macro run over them.
#include "abi.h"

#include "bytes.h"
#include "bytesmin.h"
#include "expansion.h"
#include "literal.h"
#include "token.h"
#include "workspace.h"

namespace quorvan {
namespace {

Expansion run_macro(std::uint32_t macro, TokenView input, bool input_cut, Memory memory) noexcept {
  // A cut input must still hold every token the reader can look at;
  // otherwise the bridge's budget and the reader's disagree.
  if (input_cut && count_tokens(input, kTokensLookedAt) < kTokensLookedAt) {
    return Expansion::stop(stops::kShortCutInput);
  }
  switch (macro) {
    case QUORVAN_BYTES: return bytes(input, memory);
    case QUORVAN_BYTESMIN: return bytesmin(input, memory);
  }
  return Expansion::stop(stops::kUnknownMacro);
}

}  // namespace
}  // namespace quorvan

extern "C" std::uint32_t quorvan_expand(std::uint32_t macro, const quorvan_token* input,
                                        std::size_t input_count, bool input_cut,
                                        std::size_t token_size, std::size_t result_size,
                                        quorvan_memory memory, quorvan_result* result) noexcept {
  using quorvan::Status;
  if (token_size != sizeof(quorvan_token) || result_size != sizeof(quorvan_result)) {
    return static_cast<std::uint32_t>(Status::LayoutMismatch);
  }
  if (result == nullptr) return static_cast<std::uint32_t>(Status::NoResult);
  const quorvan::Expansion expansion =
      input == nullptr && input_count != 0
          ? quorvan::Expansion::stop(quorvan::stops::kNoRecords)
          : quorvan::run_macro(macro, quorvan::TokenView(input, input_count), input_cut, memory);
  *result = quorvan_result{expansion.diagnostic.message.data(), expansion.diagnostic.message.size(),
                           expansion.bytes.size(), expansion.diagnostic.span.index};
  return static_cast<std::uint32_t>(expansion.status);
}
