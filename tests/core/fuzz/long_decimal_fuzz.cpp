// Long decimal digit strings, past the length where the conversion switches
// from one streaming pass to halves joined by Karatsuba products. The fuzz
// input describes the string (its length, then runs of nines, zeros, mixed
// digits and underscores, repeated to that length), so carries across limb,
// chunk and half boundaries come up often. The value is checked against its
// residues computed from the digits by Horner's rule, and against the number
// of significant digits.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "big_unsigned.h"
#include "fuzz_support.h"

namespace {

__extension__ typedef unsigned __int128 Wide;

// The length chosen below starts just under the longest the streaming pass
// takes and reaches about twice it: long enough for several levels of
// halves, short enough for many runs a second.
constexpr std::size_t kShortest = quorvan::kStreamingDigitLimit - 100;

std::string describe_digits(fuzz::ByteReader& in) {
  // up to about twice the streaming pass's longest
  const std::size_t length =
      kShortest + quorvan::kStreamingDigitLimit / 255 * std::size_t{in.byte()};
  std::vector<std::pair<std::uint8_t, std::uint8_t>> runs;
  bool any_digits = false;
  while (!in.empty()) {
    const std::uint8_t kind = in.byte();
    runs.emplace_back(kind, in.byte());
    any_digits = any_digits || kind % 4 != 3;
  }
  if (!any_digits) runs.emplace_back(2, 255);  // underscores alone would never end

  std::string digits;
  digits.reserve(length + length / 8);
  std::size_t count = 0;  // digits written, underscores not counted
  std::uint32_t state = 12345;
  for (std::size_t r = 0; count < length; r = (r + 1) % runs.size()) {
    const auto [kind, size] = runs[r];
    const std::size_t n = std::min<std::size_t>(size + 1u, length - count);
    for (std::size_t i = 0; i < n; ++i) {
      switch (kind % 4) {
        case 0:
          digits.push_back('9');
          ++count;
          break;
        case 1:
          digits.push_back('0');
          ++count;
          break;
        case 2:
          state = state * 1103515245u + kind;
          digits.push_back(static_cast<char>('0' + (state >> 16) % 10));
          ++count;
          break;
        default:
          if (i == 0) digits.push_back('_');
          break;
      }
    }
  }
  return digits;
}

constexpr std::uint64_t kMersenne61 = (std::uint64_t{1} << 61) - 1;
constexpr std::uint64_t kPrimes[] = {kMersenne61, 1'000'000'007, 998'244'353};

struct Residues {
  std::uint64_t low = 0;  // modulo 2^64
  std::uint64_t mod[3] = {0, 0, 0};
  bool operator==(const Residues& o) const {
    return low == o.low && mod[0] == o.mod[0] && mod[1] == o.mod[1] && mod[2] == o.mod[2];
  }
};

Residues residues_of_digits(const std::string& digits) {
  Residues r;
  for (const char c : digits) {
    if (c == '_') continue;
    const auto d = static_cast<std::uint64_t>(c - '0');
    r.low = r.low * 10 + d;
    // 2^61 - 1 by folding the bits above 61 back in; the two small primes in 64 bits.
    const Wide x = static_cast<Wide>(r.mod[0]) * 10 + d;
    std::uint64_t folded =
        static_cast<std::uint64_t>(x & kMersenne61) + static_cast<std::uint64_t>(x >> 61);
    if (folded >= kMersenne61) folded -= kMersenne61;
    r.mod[0] = folded;
    r.mod[1] = (r.mod[1] * 10 + d) % kPrimes[1];
    r.mod[2] = (r.mod[2] * 10 + d) % kPrimes[2];
  }
  return r;
}

Residues residues_of_value(const quorvan::testing::TestValue& v) {
  Residues r;
  const auto& limbs = v.limbs;
  r.low = limbs.empty() ? 0 : limbs.front();
  for (int k = 0; k < 3; ++k) {
    Wide acc = 0;
    for (std::size_t i = limbs.size(); i-- > 0;) acc = ((acc << 64) | limbs[i]) % kPrimes[k];
    r.mod[k] = static_cast<std::uint64_t>(acc);
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  const std::string digits = describe_digits(in);
  const std::string context =
      digits.substr(0, 64) + "... (" + std::to_string(digits.size()) + " characters)";

  std::size_t significant = 0;  // digits after the leading zeros
  bool seen_nonzero = false;
  for (const char c : digits) {
    if (c == '_') continue;
    seen_nonzero = seen_nonzero || c != '0';
    significant += seen_nonzero;
  }

  const quorvan::testing::TestValue value = quorvan::testing::value_of(digits, 10);
  fuzz::check(residues_of_value(value) == residues_of_digits(digits),
              "the value agrees with the digits modulo 2^64 and three primes", context);
  fuzz::check(value.limbs.empty() || value.limbs.back() != 0, "no zero limb at the top", context);
  if (significant > 0) {
    // 10^(s-1) <= v < 10^s, so its bit length lies within these bounds.
    const double bits_low = static_cast<double>(significant - 1) * std::log2(10.0);
    const double bits_high = static_cast<double>(significant) * std::log2(10.0);
    const auto bits = static_cast<double>(value.bit_length());
    fuzz::check(bits >= bits_low && bits <= bits_high + 1, "bit length fits the digit count",
                context);
  } else {
    fuzz::check(value.limbs.empty(), "only zeros is zero", context);
  }
  return 0;
}
