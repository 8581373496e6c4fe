#include "literal.h"

#include "integer_text.h"
#include "portable.h"

namespace quorvan {
namespace {

// Walks a flat token sequence in reading order: undelimited groups are
// entered (their open and close records passed over), and a delimited group
// is one token, its contents skipped.
class ReadingCursor {
 public:
  explicit ReadingCursor(TokenView tokens) noexcept : tokens_(tokens) {}

  // The next token, or nullptr at the end of the input. Out of line: the
  // reader calls it at four places, and the compilers inline each with its
  // group skipping, at a cost to compile far above that of the calls.
  QUORVAN_NOINLINE const Token* next() noexcept {
    while (pos_ < tokens_.size()) {
      const Token& t = tokens_[pos_++];
      if (t.kind == TokenKind::GroupClose || t.is_group_open(Delimiter::None)) continue;
      if (t.kind == TokenKind::GroupOpen) skip_group_contents();
      return &t;
    }
    return nullptr;
  }

 private:
  void skip_group_contents() noexcept {
    std::size_t depth = 1;
    while (pos_ < tokens_.size() && depth > 0) {
      const TokenKind k = tokens_[pos_++].kind;
      if (k == TokenKind::GroupOpen) ++depth;
      if (k == TokenKind::GroupClose) --depth;
    }
  }

  TokenView tokens_;
  std::size_t pos_ = 0;
};

IntegerText integer_literal_text(const Token* t) noexcept {
  if (t == nullptr || t->kind != TokenKind::Literal) return IntegerText{};
  return parse_integer_text(t->text());
}

LiteralReading refuse(TextView message, Span span) noexcept { return {false, {}, {message, span}}; }

}  // namespace

LiteralReading read_integer_literal(TokenView input) noexcept {
  if (input.empty()) return refuse(messages::kEndOfInput, Span::call_site());
  const Token& head = input[0];
  const Span head_span = head.kind == TokenKind::GroupOpen ? head.span_open : head.span;

  ReadingCursor cursor(input);
  const Token* first = cursor.next();
  const Token* literal = first;
  IntegerText parsed = integer_literal_text(first);
  Span span = first != nullptr ? first->span : head_span;
  if (!parsed.valid && first != nullptr && first->kind == TokenKind::Punct && first->ch == U'-') {
    // `-` then a literal whose own text has no sign: a negated literal,
    // refused below once no trailing token has been found.
    literal = cursor.next();
    parsed = integer_literal_text(literal);
    if (parsed.negative) parsed.valid = false;
    parsed.negative = true;
  }
  if (!parsed.valid) return refuse(messages::kExpectedIntegerLiteral, head_span);

  if (const Token* trailing = cursor.next()) {
    return refuse(messages::kUnexpectedToken, trailing->span);
  }
  if (parsed.negative) return refuse(messages::kNegative, span);
  return {true, IntegerLiteral{literal->text(), span, parsed}, {}};
}

std::size_t count_tokens(TokenView input, std::size_t limit) noexcept {
  ReadingCursor cursor(input);
  std::size_t count = 0;
  while (count < limit && cursor.next() != nullptr) ++count;
  return count;
}

}  // namespace quorvan
