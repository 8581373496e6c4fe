// A non-negative integer of any size: as many 64-bit limbs as the value
// needs, least significant first, with no zero limb at the top (zero has no
// limbs at all).
#ifndef QUORVAN_BIG_UNSIGNED_H
#define QUORVAN_BIG_UNSIGNED_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvan {

class BigUnsigned {
 public:
  BigUnsigned() = default;  // zero
  explicit BigUnsigned(std::uint64_t value);

  // The value of `digits` in `radix` (2, 8, 10 or 16), skipping `_`
  // separators. Returns nothing for any other radix or for a character that
  // is not a digit of the radix (a leading `-` included). Radix 2, 8 and 16
  // pack bits directly, in time linear in the digits; radix 10 takes 19
  // digits per multiply-add step, and beyond 20,000 digits splits the digits
  // in halves joined by Karatsuba products (about N^1.6 in all).
  // Throws only std::bad_alloc.
  static std::optional<BigUnsigned> from_digits(std::string_view digits, unsigned radix);
  static std::optional<BigUnsigned> from_decimal(std::string_view digits) {
    return from_digits(digits, 10);
  }

  bool is_zero() const noexcept { return limbs_.empty(); }

  // The number of significant bits; 0 for zero.
  std::uint64_t bit_length() const noexcept;

  // Big-endian bytes with no leading zero byte; zero gives the single byte 0.
  std::vector<std::uint8_t> to_big_endian_bytes() const;

  // The value in base 10 without leading zeros ("0" for zero). Quadratic in
  // the size: meant for tests and checks, not for the expansion path.
  std::string to_decimal() const;

  const std::vector<std::uint64_t>& limbs() const noexcept { return limbs_; }

  friend bool operator==(const BigUnsigned& a, const BigUnsigned& b) noexcept {
    return a.limbs_ == b.limbs_;
  }
  friend bool operator!=(const BigUnsigned& a, const BigUnsigned& b) noexcept {
    return !(a == b);
  }

 private:
  std::uint64_t divide_in_place(std::uint64_t divisor) noexcept;  // returns the remainder

  std::vector<std::uint64_t> limbs_;
};

}  // namespace quorvan

#endif  // QUORVAN_BIG_UNSIGNED_H
