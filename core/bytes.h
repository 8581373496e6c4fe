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
#include "workspace.h"

namespace quorvan {

// The bits of width one written digit of `radix` fixes: 4 in hex, 1 in
// binary, 0 in decimal and octal, whose digits do not map onto whole bytes,
// so that their width is the value's.
constexpr unsigned width_bits_per_digit(unsigned radix) noexcept {
  return radix == 16 ? 4 : radix == 2 ? 1 : 0;
}

// The byte count of a literal: for `digit_count` digits of `width_bits`
// bits each, ceil(digit_count * width_bits / 8), leading zeros included;
// without a fixed width per digit (0), the fewest bytes for
// `significant_bits`. An overflow when a step overflows the machine word.
CheckedSize byte_width(std::size_t digit_count, unsigned width_bits,
                       std::size_t significant_bits) noexcept;

// Stops with "overflow" when the width overflows, with "overflow: ..." when
// the value's bit count does not fit a size, and when the memory asked of
// `memory` (once) is refused; otherwise returns the bytes, written at that
// memory's start, or a refusal.
Expansion bytes(TokenView input, Memory memory) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_BYTES_H
