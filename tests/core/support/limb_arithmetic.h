// Plain arithmetic on numbers as vectors of 64-bit limbs, least significant
// first, for tests that build a value limb by limb: schoolbook steps, and
// division one bit at a time, sharing nothing with the core's products.
#ifndef QUORVAN_TESTS_LIMB_ARITHMETIC_H
#define QUORVAN_TESTS_LIMB_ARITHMETIC_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "limbs.h"
#include "portable.h"

namespace quorvan::testing {

using Limbs = std::vector<Limb>;  // no zero limb at the top

inline Limbs normalised(Limbs a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
  return a;
}

inline Limbs sum(const Limbs& a, const Limbs& b) {
  Limbs out(a.size() > b.size() ? a.size() + 1 : b.size() + 1, 0);
  Limb carry = 0;
  for (std::size_t i = 0; i + 1 < out.size(); ++i) {
    const Words step =
        arithmetic::add_with_carry(i < a.size() ? a[i] : 0, i < b.size() ? b[i] : 0, carry);
    out[i] = step.low;
    carry = step.high;
  }
  out.back() = carry;
  return normalised(out);
}

// a - b, for a >= b.
inline Limbs difference(const Limbs& a, const Limbs& b) {
  Limbs out(a);
  Limb borrow = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const Limb subtrahend = i < b.size() ? b[i] : 0;
    const Limb next = (out[i] < subtrahend || out[i] - subtrahend < borrow) ? 1 : 0;
    out[i] = out[i] - subtrahend - borrow;
    borrow = next;
  }
  return normalised(out);
}

// a * factor.
inline Limbs times(const Limbs& a, Limb factor) {
  Limbs out(a.size() + 1, 0);
  Limb carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Words step = arithmetic::multiply_add(a[i], factor, carry, 0);
    out[i] = step.low;
    carry = step.high;
  }
  out.back() = carry;
  return normalised(out);
}

// 2^bit.
inline Limbs power_of_two(std::size_t bit) {
  Limbs out(bit / 64 + 1, 0);
  out.back() = Limb{1} << (bit % 64);
  return out;
}

// The limbs [from, to) of a, as a number.
inline Limbs limb_range(const Limbs& a, std::size_t from, std::size_t to) {
  if (to > a.size()) to = a.size();
  return from < to ? normalised(Limbs(a.begin() + static_cast<std::ptrdiff_t>(from),
                                      a.begin() + static_cast<std::ptrdiff_t>(to)))
                   : Limbs{};
}

// a * 2^(64 limbs) + low, for low below 2^(64 limbs).
inline Limbs joined(const Limbs& a, std::size_t limbs, const Limbs& low) {
  Limbs out(low);
  out.resize(limbs, 0);
  out.insert(out.end(), a.begin(), a.end());
  return normalised(out);
}

struct LongDivision {
  Limbs quotient, remainder;
};

// a / d for d != 0, one bit of a at a time: quick while d has few limbs.
inline LongDivision divided(const Limbs& a, const Limbs& d) {
  LongDivision out{Limbs(a.size(), 0), Limbs(d.size() + 1, 0)};
  Limbs& r = out.remainder;  // below 2 d at each step
  const auto at_least_d = [&] {
    for (std::size_t i = r.size(); i-- > 0;) {
      const Limb di = i < d.size() ? d[i] : 0;
      if (r[i] != di) return r[i] > di;
    }
    return true;
  };
  for (std::size_t bit = 64 * a.size(); bit-- > 0;) {
    for (std::size_t i = r.size(); i-- > 1;) r[i] = (r[i] << 1) | (r[i - 1] >> 63);
    r[0] = (r[0] << 1) | ((a[bit / 64] >> (bit % 64)) & 1);
    if (at_least_d()) {
      r = difference(r, d);
      r.resize(d.size() + 1, 0);
      out.quotient[bit / 64] |= Limb{1} << (bit % 64);
    }
  }
  out.quotient = normalised(out.quotient);
  r = normalised(r);
  return out;
}

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_LIMB_ARITHMETIC_H
