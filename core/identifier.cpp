#include "identifier.h"

#include <cstddef>

#include "portable.h"

namespace quorvan {
namespace {

// Each table holds its ranges' first and last code points in turn, then the
// literal's closing 0.
#include "xid_tables.inc"

template <std::size_t N>
constexpr std::size_t range_count(const char32_t (&)[N]) noexcept {
  static_assert(N % 2 == 1, "pairs of bounds and the closing 0");
  return N / 2;
}

// Out of line: is_identifier would otherwise hold four copies of the search.
QUORVAN_NOINLINE bool in_ranges(const char32_t* bounds, std::size_t ranges, char32_t c) noexcept {
  // The first range whose end is not below c is the only one that can hold it.
  std::size_t low = 0, high = ranges;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (bounds[2 * middle + 1] < c) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low != ranges && bounds[2 * low] <= c;
}

// Decodes one UTF-8 scalar value at `text[pos]` and advances `pos`; returns
// false for an ill-formed sequence (overlong, surrogate, beyond U+10FFFF,
// truncated).
bool decode_utf8(TextView text, std::size_t& pos, char32_t& out) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  std::size_t length;
  char32_t value;
  char32_t minimum;
  if (lead < 0x80) {
    out = lead;
    ++pos;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07u, minimum = 0x10000;
  } else {
    return false;
  }
  if (text.size() - pos < length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3Fu);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  out = value;
  pos += length;
  return true;
}

}  // namespace

// Whether `c` may start or continue an identifier (besides `_`). Not in an
// unnamed namespace: tests/core/fuzz/integer_text_fuzz.cpp declares them for
// its oracle.
bool is_xid_start(char32_t c) noexcept { return in_ranges(kXidStart, range_count(kXidStart), c); }
bool is_xid_continue(char32_t c) noexcept {
  return in_ranges(kXidContinue, range_count(kXidContinue), c);
}

bool is_identifier(TextView text) noexcept {
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    char32_t c;
    if (!decode_utf8(text, pos, c)) return false;
    if (first ? !(c == U'_' || is_xid_start(c)) : !is_xid_continue(c)) return false;
    first = false;
  }
  return !first;
}

}  // namespace quorvan
