// The memory an expansion asks for, swept where it is tightest: the largest
// value of each size, in a block with nothing writable on either side
// (guarded_words.h), so that a size formula one word short faults at the
// write, and each value checked besides.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "abi.h"
#include "big_unsigned.h"
#include "expansion.h"
#include "limbs.h"
#include "support/entry.h"
#include "support/scratch_model.h"
#include "support/test_memory.h"
#include "support/token_builders.h"
#include "support/value.h"

namespace quorvan {
namespace {

using testing::Edge;
using testing::expand;
using testing::single_literal;
using testing::TestMemory;
using testing::TestValue;
using testing::value_of;

// Digit counts of all-nines decimals: every chunk count in a window around
// the switch to conversion by halves; from there to 4,096 chunks (77,824
// digits), the length whose scratch is tightest (the estimate less what the
// conversion writes, by scratch_model.h) among the chunk counts of each
// shape of the estimate, about 60 lengths (further shapes repeat these at
// twice the size, and would take longer to convert than all the rest); and
// a stride up to 16,400 chunks (about 311,000 digits). Each chunk count c is
// c whole chunks or a top chunk of one digit above c - 1 whole ones.
std::vector<std::size_t> nines_digit_counts() {
  constexpr std::size_t kLastShapedChunks = 4'096;
  constexpr std::size_t kLastChunks = 16'400;
  const std::size_t switch_chunk = kStreamingDigitLimit / kDecimalChunk + 1;
  const auto both_forms = [](std::size_t c) {
    return std::array<std::size_t, 2>{kDecimalChunk * c, kDecimalChunk * (c - 1) + 1};
  };
  std::vector<std::size_t> counts = {kStreamingDigitLimit, kStreamingDigitLimit + 1};
  for (std::size_t c = switch_chunk - 20; c <= switch_chunk + 40; ++c) {
    for (const std::size_t n : both_forms(c)) counts.push_back(n);
  }
  testing::NinesScratchModel model;
  std::map<testing::NinesScratchModel::Shape, std::pair<long long, std::size_t>> tightest;
  for (std::size_t c = switch_chunk; c <= kLastShapedChunks; ++c) {
    for (const std::size_t n : both_forms(c)) {
      if (n <= kStreamingDigitLimit) continue;
      // Below zero where the estimate is short: the conversion will overrun.
      const auto slack = static_cast<long long>(digits_need(10, n).scratch) -
                         static_cast<long long>(model.conversion(n));
      auto [entry, added] = tightest.try_emplace(model.estimate_shape(c), slack, n);
      if (!added && slack < entry->second.first) entry->second = {slack, n};
    }
  }
  for (const auto& [shape, length] : tightest) counts.push_back(length.second);
  for (std::size_t c = 1100; c <= kLastChunks; c += c / 4) counts.push_back(kDecimalChunk * c);
  std::sort(counts.begin(), counts.end());
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

// Fingerprints of a value: its remainders by primes below 2^32, so that
// each step of the check fits a 64-bit word.
constexpr std::uint64_t kPrimes[] = {4'294'967'291u, 4'294'967'279u, 4'294'967'231u};

std::uint64_t remainder_of(const TestValue& value, std::uint64_t prime) {
  std::uint64_t word = (~std::uint64_t{0} % prime + 1) % prime;  // 2^64 mod prime
  std::uint64_t remainder = 0;
  for (std::size_t i = value.limbs.size(); i-- > 0;) {
    remainder = (remainder * word % prime + value.limbs[i] % prime) % prime;
  }
  return remainder;
}

// 10^n - 1 mod prime, by squaring.
std::uint64_t nines_remainder(std::size_t n, std::uint64_t prime) {
  std::uint64_t power = 1;
  for (std::uint64_t base = 10; n != 0; n /= 2, base = base * base % prime) {
    if (n % 2 != 0) power = power * base % prime;
  }
  return (power + prime - 1) % prime;
}

// The n low bits of 10^n - 1 are ones (it is 2^n 5^n - 1), and bit n is
// zero, 5^n - 1 being even.
bool low_bits_are_those_of_nines(const TestValue& value, std::size_t n) {
  for (std::size_t bit = 0; bit <= n; ++bit) {
    const std::size_t limb = bit / 64;
    const bool set = limb < value.limbs.size() && ((value.limbs[limb] >> (bit % 64)) & 1) != 0;
    if (set != (bit < n)) return false;
  }
  return true;
}

TEST(MemoryBounds, AllNinesDecimalsFitTheirLimbsAndScratch) {
  for (const std::size_t n : nines_digit_counts()) {
    const TestValue value = value_of(std::string(n, '9'), 10);
    EXPECT_LE(value.limbs.size(), digits_need(10, n).limbs) << n << " nines";
    EXPECT_TRUE(low_bits_are_those_of_nines(value, n)) << n << " nines";
    for (const std::uint64_t prime : kPrimes) {
      EXPECT_EQ(remainder_of(value, prime), nines_remainder(n, prime))
          << n << " nines, remainder by " << prime;
    }
  }
}

// 2^bits - 1 as bytes: the fewest that hold it, all 0xff but the top one.
std::vector<std::uint8_t> all_ones_bytes(std::size_t bits) {
  std::vector<std::uint8_t> bytes((bits + 7) / 8, 0xff);
  if (bits % 8 != 0) bytes[0] = static_cast<std::uint8_t>(0xff >> (8 - bits % 8));
  return bytes;
}

// Every digit count through five limbs' worth of binary digits and past 64
// hex and octal digits by as many limbs or more, through both macros, so the
// array's bytes at the start of the block and the value's limbs after them
// meet the block's end in turn. All ones is the widest value of each count,
// and, each digit fixing its bits, both macros give it the same bytes. Run
// once with each end of the block flush with its guard page, each a test
// (a process) of its own, so that a write past the value's limbs faults at
// the write in one and a write in front of the array's first byte in the
// other.
void expect_all_ones_expansions_fit(Edge flush) {
  struct Form {
    const char* prefix;
    char digit;
    std::size_t bits;  // a digit's
  };
  const Form forms[] = {{"0b", '1', 1}, {"0o", '7', 3}, {"0x", 'f', 4}};
  for (const Form& form : forms) {
    for (std::size_t n = 1; n <= 320; ++n) {
      const std::string text = form.prefix + std::string(n, form.digit);
      const auto stream = single_literal(text);
      for (const quorvan_macro macro : {QUORVAN_BYTES, QUORVAN_BYTESMIN}) {
        TestMemory memory(false, flush);
        const Expansion expansion = expand(macro, stream.view(), false, memory.source());
        ASSERT_EQ(expansion.status, Status::Bytes) << text << ", macro " << macro;
        EXPECT_EQ(std::vector<std::uint8_t>(expansion.bytes.begin(), expansion.bytes.end()),
                  all_ones_bytes(n * form.bits))
            << text << ", macro " << macro;
      }
    }
  }
}

TEST(MemoryBounds, AllOnesExpansionsFitTheirMemoryFlushWithItsEnd) {
  expect_all_ones_expansions_fit(Edge::end);
}

TEST(MemoryBounds, AllOnesExpansionsFitTheirMemoryFlushWithItsStart) {
  expect_all_ones_expansions_fit(Edge::start);
}

}  // namespace
}  // namespace quorvan
