// The token model shared by the core and the Rust bridge.
//
// A token stream travels as a flat, pre-order sequence of `Token` records:
// a group is a `GroupOpen` record, its contents, and a `GroupClose` record.
// Walking such a sequence needs a cursor and, at most, a depth counter; no
// recursion, so nesting depth costs nothing but time.
//
// `Token` is a plain C record: the bridge writes input records and reads
// output records with the same layout (see abi.h), so it must stay
// standard-layout and trivially copyable.
#ifndef QUORVAN_TOKEN_H
#define QUORVAN_TOKEN_H

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "buffer.h"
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
  GroupOpen = 0,
  GroupClose = 1,
  Punct = 2,
  Ident = 3,
  Literal = 4,
};

enum class Delimiter : std::uint8_t {
  Parenthesis = 0,
  Brace = 1,
  Bracket = 2,
  None = 3,  // an undelimited group, as macro_rules! makes for `$e:expr`
};

enum class Spacing : std::uint8_t {
  Alone = 0,
  Joint = 1,
};

// How the bridge should make a literal token.
enum class LiteralKind : std::uint8_t {
  Source = 0,      // input only: `text` is the literal as the compiler printed it
  U8Suffixed = 1,  // output only: `byte`, made with `Literal::u8_suffixed`
  String = 2,      // output only: `text` is the content, made with `Literal::string`
};

struct Token {
  TokenKind kind;
  Delimiter delimiter;       // GroupOpen
  Spacing spacing;           // Punct (output; input spacing is never looked at)
  LiteralKind literal_kind;  // Literal
  std::uint8_t byte;         // Literal of kind U8Suffixed
  std::uint8_t reserved[3];
  std::uint32_t ch;  // Punct: the character as a Unicode scalar value
  Span span;         // every kind; for GroupOpen the whole group
  Span span_open;    // GroupOpen: the opening delimiter
  const char* text_data;  // Ident name, Literal text; UTF-8, not terminated
  std::size_t text_size;

  TextView text() const noexcept { return {text_data, text_size}; }
  bool is_group_open(Delimiter d) const noexcept {
    return kind == TokenKind::GroupOpen && delimiter == d;
  }
};

static_assert(std::is_standard_layout_v<Token> && std::is_trivially_copyable_v<Token>,
              "Token crosses the C ABI");

// Token records owned by someone else (the bridge's input buffer, or a
// test's array).
using TokenView = View<Token>;

// An owned token stream, as the output builders make it.
using TokenStream = Buffer<Token>;

// Record makers. Text arguments must outlive the record: the core only ever
// points at string constants or at text the bridge owns for the call.
constexpr Token make_group_open(Delimiter delimiter, Span span, Span span_open) noexcept {
  return Token{TokenKind::GroupOpen, delimiter, Spacing::Alone, LiteralKind::Source, 0, {}, 0,
               span, span_open, nullptr, 0};
}
constexpr Token make_group_close(Span span) noexcept {
  return Token{TokenKind::GroupClose, Delimiter::None, Spacing::Alone, LiteralKind::Source, 0, {},
               0, span, span, nullptr, 0};
}
constexpr Token make_punct(char32_t ch, Spacing spacing, Span span) noexcept {
  return Token{TokenKind::Punct, Delimiter::None, spacing, LiteralKind::Source, 0, {},
               static_cast<std::uint32_t>(ch), span, span, nullptr, 0};
}
constexpr Token make_ident(TextView name, Span span) noexcept {
  return Token{TokenKind::Ident, Delimiter::None, Spacing::Alone, LiteralKind::Source, 0, {}, 0,
               span, span, name.data(), name.size()};
}
constexpr Token make_literal(TextView source_text, Span span) noexcept {
  return Token{TokenKind::Literal, Delimiter::None, Spacing::Alone, LiteralKind::Source, 0, {}, 0,
               span, span, source_text.data(), source_text.size()};
}
constexpr Token make_u8_literal(std::uint8_t value, Span span) noexcept {
  return Token{TokenKind::Literal, Delimiter::None, Spacing::Alone, LiteralKind::U8Suffixed,
               value, {}, 0, span, span, nullptr, 0};
}
constexpr Token make_string_literal(TextView content, Span span) noexcept {
  return Token{TokenKind::Literal, Delimiter::None, Spacing::Alone, LiteralKind::String, 0, {}, 0,
               span, span, content.data(), content.size()};
}

}  // namespace quorvan

#endif  // QUORVAN_TOKEN_H
