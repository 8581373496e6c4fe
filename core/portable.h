// Word arithmetic that C++17 has no portable spelling for: the full product
// of two 64-bit words, the leading zero bits of a word and overflow-checked
// size arithmetic; and the compiler's own spelling of a few standard library
// pieces whose headers would cost more to parse than the core itself. Every
// compiler-specific construct of the core lives here and nowhere else.
//
// Each operation exists twice:
//  - `portable::` is plain C++17 on 32-bit halves, valid on every compiler
//    and every host, 32-bit ones (where std::size_t is 32 bits) included;
//  - `native::` uses the compiler's 128-bit type or GCC/Clang builtins, and
//    exists only where the compiler has them (the QUORVAN_HAS_* macros say
//    which).
// `arithmetic::` holds the ones the core calls: native where it exists,
// portable otherwise, and portable everywhere when
// QUORVAN_PORTABLE_ARITHMETIC is defined (so that path is tested on every
// machine). Both sets stay visible so one test binary can compare them.
#ifndef QUORVAN_PORTABLE_H
#define QUORVAN_PORTABLE_H

// The oldest compilers the core is written for. An older one would fail
// somewhere deep in C++17; this says why in one line.
#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201703L
#error "quorvan's C++ core needs C++17"
#elif defined(__clang__) && !defined(__apple_build_version__) && __clang_major__ < 10
#error "quorvan's C++ core needs Clang 10 or later"
#elif !defined(__clang__) && defined(__GNUC__) && __GNUC__ < 9
#error "quorvan's C++ core needs GCC 9 or later"
#elif defined(_MSC_VER) && !defined(__clang__) && _MSC_VER < 1920
#error "quorvan's C++ core needs MSVC 2019 or later"
#endif

#include <cstddef>
#include <cstdint>

// The 128-bit type. MSVC has none.
#if defined(__SIZEOF_INT128__)
#define QUORVAN_HAS_INT128 1
#endif
#if defined(__GNUC__) || defined(__clang__)
#define QUORVAN_HAS_GNU_BUILTINS 1
#else
#include <cstring>  // for copy_bytes and zero_bytes
#endif

// Keeps a function out of line, where its inlined copies would cost more
// compile time than its calls cost at run time.
#if defined(QUORVAN_HAS_GNU_BUILTINS)
#define QUORVAN_NOINLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define QUORVAN_NOINLINE __declspec(noinline)
#else
#define QUORVAN_NOINLINE
#endif

namespace quorvan {

// Type properties checked at compile time. GCC, Clang and MSVC all have
// these built in, which <type_traits> itself is made of; that header alone
// costs a unit of the core a tenth of its compile time.
template <typename T>
inline constexpr bool is_trivially_copyable = __is_trivially_copyable(T);
template <typename T>
inline constexpr bool is_standard_layout = __is_standard_layout(T);

// memcpy and memset, as builtins where the compiler has them, so that the
// core's headers need no <cstring>. As for memcpy, the pointers must be
// valid even when `size` is 0.
inline void copy_bytes(void* to, const void* from, std::size_t size) noexcept {
#if defined(QUORVAN_HAS_GNU_BUILTINS)
  __builtin_memcpy(to, from, size);
#else
  std::memcpy(to, from, size);
#endif
}
inline void zero_bytes(void* to, std::size_t size) noexcept {
#if defined(QUORVAN_HAS_GNU_BUILTINS)
  __builtin_memset(to, 0, size);
#else
  std::memset(to, 0, size);
#endif
}

// A 128-bit unsigned value as two words.
struct Words {
  std::uint64_t low;
  std::uint64_t high;
};

// The result of size arithmetic that may not fit: `value` is meaningful
// only when `overflow` is false.
struct CheckedSize {
  std::size_t value;
  bool overflow;
};

namespace portable {

constexpr std::uint64_t kLowHalf = 0xffff'ffffu;

// x * y + a + b. Never overflows: (2^64 - 1)^2 + 2 (2^64 - 1) = 2^128 - 1.
constexpr Words multiply_add(std::uint64_t x, std::uint64_t y, std::uint64_t a,
                             std::uint64_t b) noexcept {
  const std::uint64_t x0 = x & kLowHalf, x1 = x >> 32;
  const std::uint64_t y0 = y & kLowHalf, y1 = y >> 32;
  const std::uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
  // Below 3 * 2^32: no overflow.
  const std::uint64_t middle = (p00 >> 32) + (p01 & kLowHalf) + (p10 & kLowHalf);
  std::uint64_t low = (middle << 32) | (p00 & kLowHalf);
  std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  low += a;
  high += low < a ? 1u : 0u;
  low += b;
  high += low < b ? 1u : 0u;
  return {low, high};
}

// a + b + carry, carry being 0 or 1: the sum's low word and its carry out.
constexpr Words add_with_carry(std::uint64_t a, std::uint64_t b, std::uint64_t carry) noexcept {
  const std::uint64_t partial = a + b;
  const std::uint64_t sum = partial + carry;
  return {sum, (partial < a ? 1u : 0u) + (sum < partial ? 1u : 0u)};
}

// For x != 0.
constexpr unsigned count_leading_zeros(std::uint64_t x) noexcept {
  unsigned zeros = 0;
  for (unsigned step = 32; step != 0; step /= 2) {
    if ((x >> (64 - step)) == 0) {
      zeros += step;
      x <<= step;
    }
  }
  return zeros;
}

constexpr CheckedSize checked_add(std::size_t a, std::size_t b) noexcept {
  const std::size_t sum = a + b;
  return {sum, sum < a};
}

constexpr CheckedSize checked_multiply(std::size_t a, std::size_t b) noexcept {
  const std::size_t product = a * b;
  return {product, a != 0 && product / a != b};
}

}  // namespace portable

namespace native {

#if defined(QUORVAN_HAS_INT128)
__extension__ typedef unsigned __int128 Wide;

inline Words multiply_add(std::uint64_t x, std::uint64_t y, std::uint64_t a,
                          std::uint64_t b) noexcept {
  const Wide result = static_cast<Wide>(x) * y + a + b;
  return {static_cast<std::uint64_t>(result), static_cast<std::uint64_t>(result >> 64)};
}
#endif

#if defined(QUORVAN_HAS_GNU_BUILTINS)
// Two checked adds rather than one 128-bit sum: in a loop with a call
// nearby, GCC at -O1 was seen to keep the 128-bit sum on the stack and stall
// on it each step; these stay in registers.
inline Words add_with_carry(std::uint64_t a, std::uint64_t b, std::uint64_t carry) noexcept {
  std::uint64_t partial = 0, sum = 0;
  const bool first = __builtin_add_overflow(a, b, &partial);
  const bool second = __builtin_add_overflow(partial, carry, &sum);
  return {sum, static_cast<std::uint64_t>(first | second)};
}

inline unsigned count_leading_zeros(std::uint64_t x) noexcept {
  return static_cast<unsigned>(__builtin_clzll(x));
}

inline CheckedSize checked_add(std::size_t a, std::size_t b) noexcept {
  CheckedSize result{};
  result.overflow = __builtin_add_overflow(a, b, &result.value);
  return result;
}

inline CheckedSize checked_multiply(std::size_t a, std::size_t b) noexcept {
  CheckedSize result{};
  result.overflow = __builtin_mul_overflow(a, b, &result.value);
  return result;
}
#endif

}  // namespace native

// The functions the core calls.
namespace arithmetic {

#if defined(QUORVAN_HAS_INT128) && !defined(QUORVAN_PORTABLE_ARITHMETIC)
using native::multiply_add;
#else
using portable::multiply_add;
#endif

#if defined(QUORVAN_HAS_GNU_BUILTINS) && !defined(QUORVAN_PORTABLE_ARITHMETIC)
using native::add_with_carry;
using native::checked_add;
using native::checked_multiply;
using native::count_leading_zeros;
#else
using portable::add_with_carry;
using portable::checked_add;
using portable::checked_multiply;
using portable::count_leading_zeros;
#endif

}  // namespace arithmetic

}  // namespace quorvan

#endif  // QUORVAN_PORTABLE_H
