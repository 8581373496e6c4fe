// The scratch that converting an all-nines decimal by halves writes, worked
// out from the conversion's recursion (long_decimal.cpp) over sizes alone,
// with no digit converted: so that a memory sweep can find, among thousands
// of lengths, the few where the scratch asked for is tightest, and convert
// those. The constants and splits below are the conversion's; should they
// part from it, the sweep still checks every length it converts, only no
// longer the tightest ones.
#ifndef QUORVAN_TESTS_SCRATCH_MODEL_H
#define QUORVAN_TESTS_SCRATCH_MODEL_H

#include <algorithm>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>

#include "limbs.h"

namespace quorvan::testing {

class NinesScratchModel {
 public:
  static constexpr std::size_t kKaratsubaThreshold = 32;  // limbs
  static constexpr std::size_t kDirectChunks = 64;

  // The low part's chunk count when `count` chunks are split.
  static std::size_t low_part(std::size_t count) {
    std::size_t low = 1;
    while (4 * low <= count) low *= 2;
    return low;
  }

  // The shape of the scratch estimate's recursion for `count` chunks: the
  // split, then the halvings of the high part's product (each to half the
  // size and one limb more) down to the Karatsuba threshold, and the size
  // they end at. Chunk counts of one shape have estimates that differ by
  // the count alone.
  struct Shape {
    std::size_t low, halvings, end;
    friend bool operator<(const Shape& a, const Shape& b) {
      return std::tie(a.low, a.halvings, a.end) < std::tie(b.low, b.halvings, b.end);
    }
  };
  static Shape estimate_shape(std::size_t count) {
    Shape shape{low_part(count), 0, count - low_part(count)};
    for (; shape.end >= kKaratsubaThreshold; ++shape.halvings) {
      shape.end = shape.end - shape.end / 2 + 1;
    }
    return shape;
  }

  // The limbs of 10^digits - 1, which has the bits of 10^digits (never a
  // power of two), floor(digits log2 10) + 1 of them. A double holds the
  // product well enough for every count a test converts.
  static std::size_t nines_limbs(std::size_t digits) {
    const auto bits = static_cast<std::size_t>(static_cast<double>(digits) * 3.321928094887362) + 1;
    return (bits + 63) / 64;
  }

  // The words of scratch written in converting `digits` nines, digits past
  // the streaming limit: the powers' slots, then the most that squaring a
  // power or converting the chunks takes.
  std::size_t conversion(std::size_t digits) {
    const std::size_t count = (digits + kDecimalChunk - 1) / kDecimalChunk;
    const std::size_t top = low_part(count);
    std::size_t squares = 0;
    for (std::size_t slot = 2; slot <= top; slot *= 2) {
      const std::size_t n = power_limbs(slot / 2);
      squares = std::max(squares, product(n, n));
    }
    return 2 * top - 1 + std::max(squares, chunks(count, digits));
  }

 private:
  static std::size_t power_limbs(std::size_t chunks) { return nines_limbs(kDecimalChunk * chunks); }

  // Converting `count` chunks that hold `digits` nines: the value is made at
  // the scratch's start and the product of the high part and the power
  // beyond it.
  std::size_t chunks(std::size_t count, std::size_t digits) {
    if (count <= kDirectChunks) return nines_limbs(digits);
    const auto known = parts_.find({count, digits});
    if (known != parts_.end()) return known->second;
    const std::size_t low = low_part(count);
    const std::size_t low_digits = kDecimalChunk * low;
    const std::size_t high = nines_limbs(digits - low_digits);
    const std::size_t power = power_limbs(low);
    const std::size_t need =
        std::max({chunks(low, low_digits), chunks(count - low, digits - low_digits),
                  count + product(std::max(high, power), std::min(high, power))});
    parts_.emplace(std::make_pair(count, digits), need);
    return need;
  }

  // A product of an >= bn limbs: by rows, in pieces of bn limbs, or by
  // Karatsuba's three half products beside the middle one's sums.
  std::size_t product(std::size_t an, std::size_t bn) {
    if (bn < kKaratsubaThreshold) return 0;
    const auto known = products_.find({an, bn});
    if (known != products_.end()) return known->second;
    std::size_t need = 0;
    if (2 * bn <= an) {
      need = product(bn, bn);
      for (std::size_t offset = bn; offset < an; offset += bn) {
        need = std::max(need, 2 * bn + product(bn, std::min(an - offset, bn)));
      }
    } else {
      const std::size_t h = an / 2, a_high = an - h, b_high = bn - h;
      const std::size_t a_sum = a_high + 1, b_sum = std::max(h, b_high) + 1;
      need =
          a_sum + b_sum + std::max({product(a_sum, b_sum), product(h, h), product(a_high, b_high)});
    }
    products_.emplace(std::make_pair(an, bn), need);
    return need;
  }

  std::map<std::pair<std::size_t, std::size_t>, std::size_t> parts_;     // count, digits
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> products_;  // an, bn
};

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_SCRATCH_MODEL_H
