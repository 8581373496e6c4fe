// The input records as the core reads them: abi.h's `quorvan_token`, with
// its kinds, delimiters and spans in C++ types. abi.h says how a token
// stream is flattened into them.
#ifndef QUORVAN_TOKEN_H
#define QUORVAN_TOKEN_H

#include <cstddef>
#include <cstdint>

#include "abi.h"
#include "portable.h"
#include "view.h"

namespace quorvan {

// A source location, named by its index in the bridge's span table. The core
// never sees a location itself; it only passes indices back.
struct Span {
  std::uint32_t index;

  // The span of the macro invocation is always the first entry of the table.
  static constexpr Span call_site() noexcept { return Span{0}; }

  friend constexpr bool operator==(Span a, Span b) noexcept { return a.index == b.index; }
  friend constexpr bool operator!=(Span a, Span b) noexcept { return a.index != b.index; }
};

enum class TokenKind : std::uint8_t {
  Group = QUORVAN_TOKEN_GROUP,
  Punct = QUORVAN_TOKEN_PUNCT,
  Ident = QUORVAN_TOKEN_IDENT,
  Literal = QUORVAN_TOKEN_LITERAL,
};

enum class Delimiter : std::uint8_t {
  Parenthesis = QUORVAN_DELIMITER_PARENTHESIS,
  Brace = QUORVAN_DELIMITER_BRACE,
  Bracket = QUORVAN_DELIMITER_BRACKET,
  None = QUORVAN_DELIMITER_NONE,
};

using Token = quorvan_token;

static_assert(is_standard_layout<Token> && is_trivially_copyable<Token>, "Token crosses the C ABI");

constexpr TokenKind kind_of(const Token& t) noexcept { return static_cast<TokenKind>(t.kind); }
constexpr Delimiter delimiter_of(const Token& t) noexcept {
  return static_cast<Delimiter>(t.delimiter);
}
constexpr bool is_group(const Token& t, Delimiter d) noexcept {
  return kind_of(t) == TokenKind::Group && delimiter_of(t) == d;
}
constexpr Span span_of(const Token& t) noexcept { return Span{t.span}; }
constexpr Span open_span_of(const Token& t) noexcept { return Span{t.span_open}; }
constexpr TextView token_text(const Token& t) noexcept { return {t.text_data, t.text_size}; }

// Token records owned by someone else (the bridge's input buffer, or a
// test's array).
using TokenView = View<Token>;

}  // namespace quorvan

#endif  // QUORVAN_TOKEN_H
