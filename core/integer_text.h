// The integer rule: whether a literal's text is an integer literal, and if so
// its sign, radix, digits and suffix. What it finds is all that the
// conversions need of the text, so it is read once.
#ifndef QUORVAN_INTEGER_TEXT_H
#define QUORVAN_INTEGER_TEXT_H

#include <cstddef>

#include "view.h"

namespace quorvan {

// Only `valid` is meaningful when it is false.
struct IntegerText {
  bool valid;                 // the text is an integer literal
  bool negative;              // the text began with one `-`
  unsigned radix;             // 2, 8, 10 or 16: a lower-case prefix `0b`, `0o`, `0x` as written
  TextView digits;            // the digits as written, `_` separators included, no prefix
  std::size_t digit_count;    // the digits without the separators
  std::size_t leading_zeros;  // the `0` digits before any other digit
  TextView suffix;            // empty or an identifier
};

// Applies the integer rule to `text` byte by byte. Not valid when the
// text is no integer literal: a float (`1.0`, `1e3`), no digit (`0x`), a digit
// outside its radix (`0b2`), or a suffix that is no identifier. The views
// point into `text`.
IntegerText parse_integer_text(TextView text) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_INTEGER_TEXT_H
