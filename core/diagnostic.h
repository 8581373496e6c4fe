// A refusal: the message the compiler shows and the span it points at.
#ifndef QUORVAN_DIAGNOSTIC_H
#define QUORVAN_DIAGNOSTIC_H

#include "token.h"
#include "view.h"

namespace quorvan {

// Every message this library produces is a string constant, so a diagnostic
// refers to its text instead of copying it.
struct Diagnostic {
  TextView message;
  Span span;
};

namespace messages {
inline constexpr TextView kEndOfInput = "unexpected end of input, expected integer literal";
inline constexpr TextView kExpectedIntegerLiteral = "expected integer literal";
inline constexpr TextView kUnexpectedToken = "unexpected token";
inline constexpr TextView kNegative = "negative values unsupported";
inline constexpr TextView kLeadingZerosDecimal =
    "leading zeros are not preserved or supported on integer literals in decimal form";
inline constexpr TextView kLeadingZerosOctal =
    "leading zeros are not preserved or supported on integer literals in octal form";
}  // namespace messages

}  // namespace quorvan

#endif  // QUORVAN_DIAGNOSTIC_H
