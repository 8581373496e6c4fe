// The integer literal reader: the whole input of an invocation must be one
// non-negative integer literal.
#ifndef QUORVAN_LITERAL_H
#define QUORVAN_LITERAL_H

#include <cstddef>

#include "abi.h"
#include "diagnostic.h"
#include "integer_text.h"
#include "token.h"
#include "view.h"

namespace quorvan {

// The literal as read. Its value is built afterwards, once the memory for
// the whole conversion has been asked for (workspace.h): `written` holds
// all that building it needs.
struct IntegerLiteral {
  TextView text;        // the literal token's text, as written; points into the input
  Span span;            // the literal's span (the minus sign's for a negated literal)
  IntegerText written;  // what the integer rule found in `text`: radix, digits, leading zeros
};

// Exactly one of the two is meaningful: `literal` when `accepted`, else `diagnostic`.
struct LiteralReading {
  bool accepted;
  IntegerLiteral literal;
  Diagnostic diagnostic;
};

// The reader never looks past this many tokens in reading order (abi.h).
inline constexpr std::size_t kTokensLookedAt = QUORVAN_TOKENS_LOOKED_AT;

// Reads `input` (token trees in the flat pre-order form of abi.h),
// looking through undelimited groups. Fails with one of the four reading
// messages.
LiteralReading read_integer_literal(TokenView input) noexcept;

// The number of tokens of `input` in reading order, counting at most up to `limit`.
std::size_t count_tokens(TokenView input, std::size_t limit) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_LITERAL_H
