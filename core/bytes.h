// `bytes!`: like `bytesmin!`, but hexadecimal and binary literals keep the
// width their digits give, leading zeros included; decimal and octal
// literals refuse leading zeros.
#ifndef QUORVAN_BYTES_H
#define QUORVAN_BYTES_H

#include <cstddef>
#include <cstdint>

#include "expansion.h"
#include "portable.h"
#include "token.h"
#include "view.h"

namespace quorvan {

// What a literal's written form says of its radix.
struct RadixForm {
  TextView name;        // "decimal", "binary", "octal" or "hex"
  unsigned bits_per_digit;      // 1 for binary, 4 for hex, 0 where a digit has no fixed width
  TextView digit_text;  // the text after the prefix (all of it for decimal), `_` included
};

// Classifies a literal's text. A prefix counts only as the first two
// characters as written, so `0_x1` (the decimal 0 with the suffix `x1`) is
// decimal, not hexadecimal; only lower-case prefix letters count.
RadixForm radix_form(TextView literal_text) noexcept;

// The `0` digits at the start of `digit_text`, passing over `_`; any other
// character (a type suffix included) ends the run.
std::size_t count_leading_zeros(TextView digit_text) noexcept;

// The byte count for `leading_zeros` digits of `bits_per_digit` bits before a
// value of `significant_bits` bits: (z * d + S + 7) / 8, or an overflow when
// any step overflows the machine word.
CheckedSize byte_width(std::size_t leading_zeros, unsigned bits_per_digit,
                       std::uint64_t significant_bits) noexcept;

// Stops with Status::Overflow when the width overflows, and with
// Status::BitCountOverflow when the value's bit count does not fit a size;
// otherwise returns the byte array or a compile-error invocation. Throws only
// std::bad_alloc.
Expansion bytes(TokenView input);

}  // namespace quorvan

#endif  // QUORVAN_BYTES_H
