#include "literal.h"

#include "integer_text.h"

namespace quorvan {
namespace {

// Walks a flat token sequence in reading order: the record of an
// undelimited group is passed over, its contents following it; a delimited
// group comes as one record, without contents.
class ReadingCursor {
 public:
  explicit ReadingCursor(TokenView tokens) noexcept : tokens_(tokens) {}

  // The next token, or nullptr at the end of the input.
  const Token* next() noexcept {
    while (pos_ < tokens_.size()) {
      const Token& t = tokens_[pos_++];
      if (!is_group(t, Delimiter::None)) return &t;
    }
    return nullptr;
  }

 private:
  TokenView tokens_;
  std::size_t pos_ = 0;
};

IntegerText integer_literal_text(const Token* t) noexcept {
  if (t == nullptr || kind_of(*t) != TokenKind::Literal) return IntegerText{};
  return parse_integer_text(token_text(*t));
}

LiteralReading refuse(TextView message, Span span) noexcept { return {false, {}, {message, span}}; }

}  // namespace

LiteralReading read_integer_literal(TokenView input) noexcept {
  if (input.empty()) return refuse(messages::kEndOfInput, Span::call_site());
  const Token& head = input[0];
  const Span head_span = kind_of(head) == TokenKind::Group ? open_span_of(head) : span_of(head);

  ReadingCursor cursor(input);
  const Token* first = cursor.next();
  const Token* literal = first;
  IntegerText parsed = integer_literal_text(first);
  Span span = first != nullptr ? span_of(*first) : head_span;
  if (!parsed.valid && first != nullptr && kind_of(*first) == TokenKind::Punct &&
      first->ch == U'-') {
    // `-` then a literal whose own text has no sign: a negated literal,
    // refused below once no trailing token has been found.
    literal = cursor.next();
    parsed = integer_literal_text(literal);
    if (parsed.negative) parsed.valid = false;
    parsed.negative = true;
  }
  if (!parsed.valid) return refuse(messages::kExpectedIntegerLiteral, head_span);

  if (const Token* trailing = cursor.next()) {
    return refuse(messages::kUnexpectedToken, span_of(*trailing));
  }
  if (parsed.negative) return refuse(messages::kNegative, span);
  return {true, IntegerLiteral{token_text(*literal), span, parsed}, {}};
}

std::size_t count_tokens(TokenView input, std::size_t limit) noexcept {
  ReadingCursor cursor(input);
  std::size_t count = 0;
  while (count < limit && cursor.next() != nullptr) ++count;
  return count;
}

}  // namespace quorvan
