// A refusal: the message the compiler shows and the span it points at.
#ifndef QUORVAN_DIAGNOSTIC_H
#define QUORVAN_DIAGNOSTIC_H

#include <string_view>

#include "token.h"

namespace quorvan {

// Every message this library produces is a string constant, so a diagnostic
// refers to its text instead of copying it.
struct Diagnostic {
  std::string_view message;
  Span span;
};

namespace messages {
inline constexpr std::string_view kEndOfInput = "unexpected end of input, expected integer literal";
inline constexpr std::string_view kExpectedIntegerLiteral = "expected integer literal";
inline constexpr std::string_view kUnexpectedToken = "unexpected token";
inline constexpr std::string_view kNegative = "negative values unsupported";
inline constexpr std::string_view kLeadingZerosDecimal =
    "leading zeros are not preserved or supported on integer literals in decimal form";
inline constexpr std::string_view kLeadingZerosOctal =
    "leading zeros are not preserved or supported on integer literals in octal form";
}  // namespace messages

}  // namespace quorvan

#endif  // QUORVAN_DIAGNOSTIC_H
