// The word arithmetic of portable.h: the plain 32-bit-halves path and the
// path the core calls (the compiler's 128-bit type and builtins where they
// exist) must agree at every limb boundary, and the portable path must agree
// with the native one on random operands wherever the native one exists.
#include "portable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "support/division.h"

namespace quorvan {
namespace {

constexpr std::uint64_t kMax = ~std::uint64_t{0};
// The portable path works on 32-bit halves, so this value and its neighbours put carries at the
// join of the halves, as 2^63 does at the top bit.
constexpr std::uint64_t k2p32 = std::uint64_t{1} << 32;
constexpr std::uint64_t k2p63 = std::uint64_t{1} << 63;

std::string hex(std::uint64_t x) {
  char buffer[24];
  // The prefix, 16 digits and the terminator take 19 of the 24 bytes. The cast matches %llx where
  // uint64_t is another type, such as unsigned long.
  std::snprintf(buffer, sizeof buffer, "0x%016llx", static_cast<unsigned long long>(x));
  return buffer;
}

// The multiply, add and divide tables compare these strings instead of the structs, so that a
// failure prints both words. The fixed width makes equal strings mean equal values.
std::string hex(Words w) { return "{low " + hex(w.low) + ", high " + hex(w.high) + "}"; }

std::string hex(Division d) {
  return "{quotient " + hex(d.quotient) + ", remainder " + hex(d.remainder) + "}";
}

bool operator==(Words a, Words b) { return a.low == b.low && a.high == b.high; }
#if defined(QUORVAN_HAS_INT128_DIVISION)
// Its one use is under the same condition; elsewhere it would be an unused function in an unnamed
// namespace, which compilers may warn about.
bool operator==(Division a, Division b) {
  return a.quotient == b.quotient && a.remainder == b.remainder;
}
#endif

// Two addends always fit beside the product: (2^64 - 1)^2 + 2(2^64 - 1) is 2^128 - 1, exactly two
// full words. Both paths are held to a written result, so a mistake they share still shows.
TEST(PortableArithmetic, MultiplyAddAtLimbBoundaries) {
  struct Case {
    std::uint64_t x, y, a, b;
    Words expected;
  };
  // x | y | a | b | x * y + a + b
  const Case cases[] = {
      {0, 0, 0, 0, {0, 0}},
      {1, 1, 0, 0, {1, 0}},
      {kMax, kMax, 0, 0, {1, kMax - 1}},
      {kMax, kMax, kMax, kMax, {kMax, kMax}},  // the largest result
      {k2p32, k2p32, 0, 0, {0, 1}},
      {k2p32 - 1, k2p32 - 1, 0, 0, {0xfffffffe00000001, 0}},
      {k2p32 - 1, k2p32 + 1, 1, 0, {0, 1}},  // carry from the addend ripples up
      {k2p32, kMax, 0, 0, {0xffffffff00000000, 0xffffffff}},
      {k2p63, 2, 0, 0, {0, 1}},
      {k2p63, k2p63, 0, 0, {0, std::uint64_t{1} << 62}},
      {0, kMax, kMax, 1, {0, 1}},
      {1, kMax, kMax, kMax, {kMax - 2, 2}},
      {0, 0, kMax, kMax, {kMax - 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.x) + " * " + hex(c.y) + " + " + hex(c.a) + " + " + hex(c.b));
    EXPECT_EQ(hex(portable::multiply_add(c.x, c.y, c.a, c.b)), hex(c.expected));
    EXPECT_EQ(hex(arithmetic::multiply_add(c.x, c.y, c.a, c.b)), hex(c.expected));
  }
}

// The carry in is 0 or 1 and the carry out is the high word. It can arise at either addition: kMax
// + 0 + 1 wraps only when the carry is added, while in kMax + kMax + 1 the operands wrap and the
// carry does not, giving {kMax, 1}.
TEST(PortableArithmetic, AddWithCarryAtLimbBoundaries) {
  struct Case {
    std::uint64_t a, b, carry;
    Words expected;
  };
  // a | b | carry in | sum, carry out
  const Case cases[] = {
      {0, 0, 0, {0, 0}},
      {0, 0, 1, {1, 0}},
      {kMax, 1, 0, {0, 1}},
      {kMax, 0, 1, {0, 1}},
      {kMax, kMax, 0, {kMax - 1, 1}},
      {kMax, kMax, 1, {kMax, 1}},
      {k2p63, k2p63, 0, {0, 1}},
      {k2p63, k2p63 - 1, 1, {0, 1}},
      {k2p32 - 1, 1, 0, {k2p32, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.a) + " + " + hex(c.b) + " + " + std::to_string(c.carry));
    EXPECT_EQ(hex(portable::add_with_carry(c.a, c.b, c.carry)), hex(c.expected));
    EXPECT_EQ(hex(arithmetic::add_with_carry(c.a, c.b, c.carry)), hex(c.expected));
  }
}

// Each row keeps high below the divisor, without which the quotient would not fit one word. For (2
// * 2^64 + 5) / 3, 2^65 is 3 * 0xaaaaaaaaaaaaaaaa + 2, which leaves 7 to divide, so the quotient
// grows by 2 and the remainder is 1.
TEST(PortableArithmetic, DivideAtLimbBoundaries) {
  struct Case {
    std::uint64_t high, low, divisor;
    Division expected;
  };
  // high | low | divisor | quotient, remainder
  const Case cases[] = {
      {0, 0, 1, {0, 0}},
      {0, kMax, 1, {kMax, 0}},
      {0, kMax, kMax, {1, 0}},
      {0, 7, 3, {2, 1}},
      {2, 5, 3, {0xaaaaaaaaaaaaaaac, 1}},
      {1, 0, 2, {k2p63, 0}},
      {kMax - 1, kMax, kMax, {kMax, kMax - 1}},  // high just below the divisor
      {k2p63, 0, k2p63 + 1, {kMax - 1, 2}},
      {k2p32 - 1, kMax, k2p32, {kMax, k2p32 - 1}},
      {k2p32 - 1, k2p32, k2p32, {0xffffffff00000001, 0}},
      {k2p32, 0, k2p32 + 1, {0xffffffff00000000, k2p32}},
      // divisors whose low half makes the first estimate of a quotient digit too large
      {0x80000000fffffffe, kMax, 0x80000000ffffffff, {kMax, 0x80000000fffffffe}},
      {0x7fffffff, 0, 0x80000000ffffffff, {0xfffffffc, 0x4fffffffc}},
      {1, 0xffffffff00000000, 0x1ffffffff, {k2p32, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("(" + hex(c.high) + " * 2^64 + " + hex(c.low) + ") / " + hex(c.divisor));
    EXPECT_EQ(hex(portable::divide(c.high, c.low, c.divisor)), hex(c.expected));
    EXPECT_EQ(hex(arithmetic::divide(c.high, c.low, c.divisor)), hex(c.expected));
  }
}

// Zero has no row, and the random test skips it too, since the GNU builtin leaves its count
// undefined. 2^31 and 2^32 - 1 both have bit 31 on top and give 63 - 31 = 32; 2^32 lies in the
// upper half and gives 31.
TEST(PortableArithmetic, CountsLeadingZeros) {
  struct Case {
    std::uint64_t x;
    unsigned zeros;
  };
  // x | leading zeros
  const Case cases[] = {{1, 63},     {0xff, 56},     {k2p32 >> 1, 32}, {k2p32 - 1, 32},
                        {k2p32, 31}, {k2p63 - 1, 1}, {k2p63, 0},       {kMax, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(portable::count_leading_zeros(c.x), c.zeros) << hex(c.x);
    EXPECT_EQ(arithmetic::count_leading_zeros(c.x), c.zeros) << hex(c.x);
  }
}

TEST(PortableArithmetic, CheckedSizeArithmeticAtTheEdge) {
  constexpr std::size_t kSizeMax = ~std::size_t{0};
  constexpr std::size_t kHalfBits = sizeof(std::size_t) * CHAR_BIT / 2;
  // Derived from the width of size_t, so that the rows hold for 32 and 64 bits alike. With 64,
  // kRoot is 2^32, and (2^32 - 1)(2^32 + 1) = 2^64 - 1 is the largest product that fits.
  constexpr std::size_t kRoot = std::size_t{1} << kHalfBits;  // kRoot^2 is one past the top
  struct Case {
    char op;  // '+' or '*'
    std::size_t a, b;
    bool overflow;
    std::size_t value;  // when no overflow
  };
  // operation | a | b | overflows | value
  const Case cases[] = {
      {'+', kSizeMax, 0, false, kSizeMax},
      {'+', kSizeMax, 1, true, 0},
      {'+', kSizeMax, kSizeMax, true, 0},
      {'+', kSizeMax / 2, kSizeMax / 2 + 1, false, kSizeMax},
      {'+', kSizeMax / 2 + 1, kSizeMax / 2 + 1, true, 0},
      {'*', kSizeMax, 1, false, kSizeMax},
      {'*', kSizeMax, 0, false, 0},
      {'*', 0, kSizeMax, false, 0},
      {'*', kSizeMax / 2, 2, false, kSizeMax - 1},
      {'*', kSizeMax / 2 + 1, 2, true, 0},
      {'*', kRoot - 1, kRoot + 1, false, kSizeMax},
      {'*', kRoot, kRoot, true, 0},
      {'*', kRoot, kRoot - 1, false, kSizeMax - kRoot + 1},
      {'*', kSizeMax, kSizeMax, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + " " + c.op + " " + std::to_string(c.b));
    const CheckedSize results[] = {
        c.op == '+' ? portable::checked_add(c.a, c.b) : portable::checked_multiply(c.a, c.b),
        c.op == '+' ? arithmetic::checked_add(c.a, c.b) : arithmetic::checked_multiply(c.a, c.b),
    };
    for (const CheckedSize& r : results) {
      EXPECT_EQ(r.overflow, c.overflow);
      // After an overflow only the flag counts, so the two paths may leave different values.
      if (!c.overflow) {
        EXPECT_EQ(r.value, c.value);
      }
    }
  }
}

// Operands that favour the edges: boundary values, their neighbours, short
// and full-width random words.
std::uint64_t interesting_word(std::mt19937_64& rng) {
  static constexpr std::uint64_t kEdges[] = {
      0, 1, 2, k2p32 - 1, k2p32, k2p32 + 1, k2p63 - 1, k2p63, k2p63 + 1, kMax - 1, kMax};
  switch (rng() % 4) {
    case 0: return kEdges[rng() % (sizeof kEdges / sizeof kEdges[0])];
    // A uniform word has an empty upper half about once in 2^32 draws; shifting by 0 to 63 brings
    // up short operands of many lengths.
    case 1: return rng() >> (rng() % 64);
    default: return rng();
  }
}

// Where the compiler has no native operation the random cases still check
// the portable division against the portable multiplication (itself pinned
// by the tables above): quotient * divisor + remainder is the dividend and
// the remainder is below the divisor.
TEST(PortableArithmetic, AgreesWithNativeOnRandomOperands) {
  // The standard fixes this engine's output for a given seed, so a failure repeats on the next
  // run. Some draws below are conditional, so builds with other features see other operands.
  std::mt19937_64 rng(20240611);
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t x = interesting_word(rng), y = interesting_word(rng);
    const std::uint64_t a = interesting_word(rng);
#if defined(QUORVAN_HAS_INT128)
    const std::uint64_t b = interesting_word(rng);
    const Words product = portable::multiply_add(x, y, a, b);
    const Words native_product = native::multiply_add(x, y, a, b);
    ASSERT_TRUE(product == native_product)
        << hex(x) << " * " << hex(y) << " + " << hex(a) << " + " << hex(b) << ": portable "
        << hex(product) << ", native " << hex(native_product);
#endif
#if defined(QUORVAN_HAS_GNU_BUILTINS)
    const Words sum = portable::add_with_carry(a, x, y & 1);
    const Words native_sum = native::add_with_carry(a, x, y & 1);
    ASSERT_TRUE(sum == native_sum) << hex(a) << " + " << hex(x) << " + " << (y & 1) << ": portable "
                                   << hex(sum) << ", native " << hex(native_sum);
#endif

    const std::uint64_t divisor = y == 0 ? 1 : y;
    // The dividend's high word must stay below the divisor. The remainder ensures that, and about
    // one round in eight takes the largest allowed value, which random operands would seldom
    // reach.
    const std::uint64_t high = rng() % 8 == 0 ? divisor - 1 : x % divisor;
    // A lambda, because a streamed message is evaluated only on failure, and a million rounds
    // would otherwise build strings for nothing.
    const auto dividend = [&] {
      return "(" + hex(high) + " * 2^64 + " + hex(a) + ") / " + hex(divisor);
    };
    const Division q = portable::divide(high, a, divisor);
#if defined(QUORVAN_HAS_INT128_DIVISION)
    const Division native_q = native::divide(high, a, divisor);
    ASSERT_TRUE(q == native_q) << dividend() << ": portable " << hex(q) << ", native "
                               << hex(native_q);
#endif
    ASSERT_LT(q.remainder, divisor) << dividend();
    // This and the bound on the remainder are both needed: 7 / 3 as quotient 1, remainder 4
    // satisfies the product but not the bound. Words takes its low word first, and the parentheses
    // keep the comma in the braces from splitting the macro's argument.
    ASSERT_TRUE(portable::multiply_add(q.quotient, divisor, q.remainder, 0) == (Words{a, high}))
        << dividend() << " gave " << hex(q);

    if (x != 0) {
#if defined(QUORVAN_HAS_GNU_BUILTINS)
      ASSERT_EQ(portable::count_leading_zeros(x), native::count_leading_zeros(x)) << hex(x);
#endif
      // 63 less the count is the index of the highest set bit, so the shift must leave 1: for 0xff
      // it is 63 - 56 = 7. A count too large leaves more than 1, one too small leaves 0.
      ASSERT_EQ(x >> (63 - portable::count_leading_zeros(x)), 1u) << hex(x);
    }
#if defined(QUORVAN_HAS_GNU_BUILTINS)
    // One operand is shortened at random because two full-width factors nearly always overflow,
    // which would leave the product's value unchecked.
    const auto s = static_cast<std::size_t>(x), t = static_cast<std::size_t>(y >> (rng() % 64));
    const CheckedSize size_sum = portable::checked_add(s, t);
    const CheckedSize native_size_sum = native::checked_add(s, t);
    ASSERT_EQ(size_sum.overflow, native_size_sum.overflow) << s << " + " << t;
    if (!size_sum.overflow) {
      ASSERT_EQ(size_sum.value, native_size_sum.value) << s << " + " << t;
    }
    const CheckedSize size_product = portable::checked_multiply(s, t);
    const CheckedSize native_size_product = native::checked_multiply(s, t);
    ASSERT_EQ(size_product.overflow, native_size_product.overflow) << s << " * " << t;
    if (!size_product.overflow) {
      ASSERT_EQ(size_product.value, native_size_product.value) << s << " * " << t;
    }
#endif
  }
}

}  // namespace
}  // namespace quorvan
