// A non-negative integer of any size: as many 64-bit limbs as the value
// needs, least significant first, with no zero limb at the top (zero has no
// limbs at all).
#ifndef QUORVAN_BIG_UNSIGNED_H
#define QUORVAN_BIG_UNSIGNED_H

#include <cstdint>

#include "buffer.h"
#include "view.h"

namespace quorvan {

struct DigitsReading;

class BigUnsigned {
 public:
  BigUnsigned() = default;  // zero
  explicit BigUnsigned(std::uint64_t value) {
    if (value != 0) limbs_.push_back(value);
  }
  BigUnsigned(BigUnsigned&&) noexcept = default;
  BigUnsigned& operator=(BigUnsigned&&) noexcept = default;

  // The value of `digits` in `radix` (2, 8, 10 or 16), skipping `_`
  // separators. Not valid for any other radix or for a character that is
  // not a digit of the radix (a leading `-` included). Radix 2, 8 and 16
  // pack bits directly, in time linear in the digits; radix 10 takes 19
  // digits per multiply-add step, and beyond 20,000 digits splits the digits
  // in halves joined by Karatsuba products (about N^1.6 in all).
  // Throws only std::bad_alloc.
  static DigitsReading from_digits(TextView digits, unsigned radix);

  bool is_zero() const noexcept { return limbs_.empty(); }

  // The number of significant bits; 0 for zero.
  std::uint64_t bit_length() const noexcept;

  // Big-endian bytes with no leading zero byte; zero gives the single byte 0.
  Buffer<std::uint8_t> to_big_endian_bytes() const;

  // The value's lowest `count` bytes, big-endian, into `out`: right-aligned
  // in zeros when `count` is more than the value needs.
  void write_big_endian(std::uint8_t* out, std::size_t count) const noexcept;

  View<std::uint64_t> limbs() const noexcept { return limbs_.view(); }

  friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) noexcept {
    if (a.limbs_.size() != b.limbs_.size()) return false;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      if (a.limbs_[i] != b.limbs_[i]) return false;
    }
    return true;
  }
  friend bool operator!=(const BigUnsigned& a, const BigUnsigned& b) noexcept { return !(a == b); }

 private:
  Buffer<std::uint64_t> limbs_;
};

// `value` is meaningful only when `valid` is set.
struct DigitsReading {
  bool valid;
  BigUnsigned value;
};

}  // namespace quorvan

#endif  // QUORVAN_BIG_UNSIGNED_H
