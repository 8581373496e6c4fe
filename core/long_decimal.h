// Long decimal digit strings, cut into 19-digit chunks and converted by
// halves: the value of the high half times a power of ten, plus the value of
// the low half, each half converted the same way, the products taken by
// Karatsuba's method. About N^1.6 in all, rather than the streaming loop's
// N^2. It works in the chunks' own limbs and in scratch its caller hands in.
#ifndef QUORVAN_LONG_DECIMAL_H
#define QUORVAN_LONG_DECIMAL_H

#include <cstddef>

#include "limbs.h"
#include "view.h"

namespace quorvan {

// The number of chunks, and so of limbs the value is built in, of
// `digit_count` decimal digits.
constexpr std::size_t decimal_chunk_count(std::size_t digit_count) noexcept {
  return digit_count / kDecimalChunk + (digit_count % kDecimalChunk != 0 ? 1 : 0);
}

// The scratch decimal_by_halves needs for `digit_count` digits, in limbs.
std::size_t decimal_by_halves_scratch(std::size_t digit_count) noexcept;

// The value of decimal `digits` (digits and `_` only, `digit_count` of them
// digits, at least one) into `limbs`, decimal_chunk_count(digit_count) of
// them, using `scratch`; returns the value's normalised size.
std::size_t decimal_by_halves(TextView digits, std::size_t digit_count, Limb* limbs,
                              Limb* scratch) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_LONG_DECIMAL_H
