// The input records the Rust bridge hands the core.
//
// A token stream travels as a flat, pre-order sequence of `Token` records. A
// delimited group is one `Group` record: the reader takes it as one token
// and never looks inside, so the bridge sends no contents. An undelimited
// group is a `Group` record followed by its contents; its end is not
// marked, since reading looks through such groups and only the order of the
// tokens inside counts. Walking the sequence needs a cursor and no
// recursion, so nesting depth costs nothing but time.
//
// `Token` is a plain C record that the bridge writes with the same layout
// (abi.h checks it), so it must stay standard-layout and trivially copyable.
#ifndef QUORVAN_TOKEN_H
#define QUORVAN_TOKEN_H

#include <cstddef>
#include <cstdint>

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
  Group = 0,
  Punct = 1,
  Ident = 2,
  Literal = 3,
};

enum class Delimiter : std::uint8_t {
  Parenthesis = 0,
  Brace = 1,
  Bracket = 2,
  None = 3,  // an undelimited group, as macro_rules! makes for `$e:expr`
};

struct Token {
  TokenKind kind;
  Delimiter delimiter;  // Group
  std::uint8_t reserved[2];
  std::uint32_t ch;       // Punct: the character as a Unicode scalar value
  Span span;              // every kind; for Group the whole group
  Span span_open;         // Group: the opening delimiter
  const char* text_data;  // Literal: its text as printed; UTF-8, not terminated
  std::size_t text_size;  // (Ident: a name, only where a test gives one)

  TextView text() const noexcept { return {text_data, text_size}; }
  bool is_group(Delimiter d) const noexcept { return kind == TokenKind::Group && delimiter == d; }
};

static_assert(is_standard_layout<Token> && is_trivially_copyable<Token>, "Token crosses the C ABI");

// Token records owned by someone else (the bridge's input buffer, or a
// test's array).
using TokenView = View<Token>;

// Record makers, for tests and tools that build input as the bridge does.
// Text arguments must outlive the record.
constexpr Token make_group(Delimiter delimiter, Span span, Span span_open) noexcept {
  return Token{TokenKind::Group, delimiter, {}, 0, span, span_open, nullptr, 0};
}
constexpr Token make_punct(char32_t ch, Span span) noexcept {
  return Token{TokenKind::Punct,
               Delimiter::None,
               {},
               static_cast<std::uint32_t>(ch),
               span,
               span,
               nullptr,
               0};
}
constexpr Token make_ident(TextView name, Span span) noexcept {
  return Token{TokenKind::Ident, Delimiter::None, {}, 0, span, span, name.data(), name.size()};
}
constexpr Token make_literal(TextView source_text, Span span) noexcept {
  return Token{TokenKind::Literal, Delimiter::None,   {}, 0, span, span,
               source_text.data(), source_text.size()};
}

}  // namespace quorvan

#endif  // QUORVAN_TOKEN_H
