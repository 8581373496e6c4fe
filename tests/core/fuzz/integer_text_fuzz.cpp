// The integer rule on arbitrary bytes, against a second, deliberately plain
// reading of the same rule; and the big integer built from what it accepts,
// against values computed from the digits independently.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "big_unsigned.h"
#include "digits.h"
#include "fuzz_support.h"
#include "identifier.h"
#include "integer_text.h"
#include "support/decimal.h"

namespace quorvan {
// The identifier tables' lookups, which core/identifier.cpp defines for
// its own use and no header declares.
bool is_xid_start(char32_t c) noexcept;
bool is_xid_continue(char32_t c) noexcept;
}  // namespace quorvan

namespace {

// The suffix is a view into the text that was read, so a result must not outlive that text. Digits
// hold values rather than characters, with underscores dropped and leading zeros kept.
struct ReferenceInteger {
  bool negative;
  unsigned radix;
  std::vector<unsigned> digits;  // digit values, most significant first
  std::string_view suffix;
};

// A well-formed UTF-8 sequence at `s[i]`, by the table of well-formed byte
// sequences in the Unicode standard (chapter 3); advances `i` past it.
bool next_scalar(std::string_view s, std::size_t& i, char32_t& out) {
  struct Row {
    unsigned char lead_lo, lead_hi, second_lo, second_hi;
    std::size_t length;
  };
  // The lead ranges do not overlap, so the first matching row decides. The narrower second-byte
  // ranges keep out overlong forms (E0 80 80), surrogates (ED A0 80) and values above 10FFFF (F4
  // 90 80 80). Leads 80 to C1 and F5 to FF match no row and are refused.
  static constexpr Row kRows[] = {
      {0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
      {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
      {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4},
  };
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  // Needs `i` below the size; both calls in the identifier check test that first.
  const unsigned char lead = at(i);
  for (const Row& row : kRows) {
    if (lead < row.lead_lo || lead > row.lead_hi) continue;
    if (s.size() - i < row.length) return false;
    if (row.length > 1 && (at(i + 1) < row.second_lo || at(i + 1) > row.second_hi)) return false;
    for (std::size_t k = 2; k < row.length; ++k) {
      if (at(i + k) < 0x80 || at(i + k) > 0xBF) return false;
    }
    // Indexed by sequence length, it strips the length marker from the lead byte. For E2 82 AC the
    // lead gives 2, then 2 << 6 | 2 = 0x82, then 0x82 << 6 | 0x2C = 0x20AC.
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = lead & kLeadMask[row.length];
    for (std::size_t k = 1; k < row.length; ++k) c = (c << 6) | (at(i + k) & 0x3Fu);
    out = c;
    i += row.length;
    return true;
  }
  return false;
}

// `_` or XID_Start first, XID_Continue after; the property tables are data
// shared with the core, the decoding is this file's own.
bool reference_is_identifier(std::string_view s) {
  std::size_t i = 0;
  char32_t c = 0;
  if (s.empty() || !next_scalar(s, i, c) || !(c == U'_' || quorvan::is_xid_start(c))) return false;
  while (i < s.size()) {
    if (!next_scalar(s, i, c) || !quorvan::is_xid_continue(c)) return false;
  }
  return true;
}

bool is_decimal(char c) { return c >= '0' && c <= '9'; }
bool is_hex_letter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// One step after another, as the rule is written: sign, prefix, digits,
// exponent look-ahead, at least one digit, suffix.
std::optional<ReferenceInteger> reference_rule(std::string_view s) {
  ReferenceInteger r{false, 10, {}, {}};
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') {
    r.negative = true;
    ++i;
  }
  const std::string_view after_sign = s.substr(i);
  // Only lower-case prefixes count. `0X1F` takes the decimal branch and reads as the digit 0 with
  // suffix `X1F`.
  if (after_sign.substr(0, 2) == "0b") {
    r.radix = 2, i += 2;
  } else if (after_sign.substr(0, 2) == "0o") {
    r.radix = 8, i += 2;
  } else if (after_sign.substr(0, 2) == "0x") {
    r.radix = 16, i += 2;
  } else if (i < s.size() && is_decimal(s[i])) {
    r.radix = 10;
  } else {
    return std::nullopt;
  }

  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (is_decimal(c)) {
      const auto v = static_cast<unsigned>(c - '0');
      // A decimal digit too large for the radix refuses the whole text instead of starting a
      // suffix, as in `0b12`.
      if (v >= r.radix) return std::nullopt;
      // In radix 16 the letters a to f are digits, so `0xFFe3` has four digits and no suffix,
      // while `1f32` stops at `f` and has suffix `f32`.
      r.digits.push_back(v);
    } else if (r.radix == 16 && is_hex_letter(c)) {
      r.digits.push_back(c >= 'a' ? static_cast<unsigned>(c - 'a' + 10)
                                  : static_cast<unsigned>(c - 'A' + 10));
    } else if (c == '_') {
      continue;
    } else if (c == '.') {
      return std::nullopt;
    } else {
      break;
    }
  }

  // The look-ahead moves only `j`, so when it does not refuse, the suffix still starts at the `e`.
  // `1e3` is refused, but `1e_` reaches the end without an exponent digit and keeps the suffix
  // `e_`.
  if (r.radix == 10 && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    bool exponent_digit = false;
    for (std::size_t j = i + 1;; ++j) {
      if (j == s.size()) {
        if (exponent_digit) return std::nullopt;
        break;
      }
      const char c = s[j];
      if (c == '_') continue;
      if (c == '+' || c == '-') return std::nullopt;
      if (is_decimal(c)) {
        exponent_digit = true;
        continue;
      }
      // A remainder that is no identifier by itself is left to the suffix check below, which sees
      // the tail from the `e` on. After `1e3`, a combining mark cannot start an identifier but can
      // continue one, so `e3` with the mark passes as a suffix.
      if (exponent_digit && reference_is_identifier(s.substr(j))) return std::nullopt;
      break;
    }
  }

  // Reached without digits only after a prefix, as in `0x` or `0b_`; the decimal branch requires
  // one.
  if (r.digits.empty()) return std::nullopt;
  r.suffix = s.substr(i);
  if (!r.suffix.empty() && !reference_is_identifier(r.suffix)) return std::nullopt;
  return r;
}

constexpr std::uint64_t kPrime = 1'000'000'007;

// The value modulo 2^64 and modulo a prime, by Horner's rule on the digits.
std::pair<std::uint64_t, std::uint64_t> residues_of_digits(const ReferenceInteger& r) {
  std::uint64_t low = 0;
  std::uint64_t mod_p = 0;
  for (const unsigned d : r.digits) {
    // Unsigned wrap-around is the reduction modulo 2^64.
    low = low * r.radix + d;
    mod_p = (mod_p * r.radix + d) % kPrime;
  }
  return {low, mod_p};
}

// Limbs are 64 bits wide, least significant first, so the front limb is the residue modulo 2^64
// and the prime's residue is folded from the top limb down. The running remainder stays below
// 2^30, so shifting it by 64 fits in 128 bits. No limbs means zero.
std::pair<std::uint64_t, std::uint64_t> residues_of_value(const quorvan::testing::TestValue& v) {
  const auto& limbs = v.limbs;
  __extension__ typedef unsigned __int128 Wide;
  Wide mod_p = 0;
  for (std::size_t i = limbs.size(); i-- > 0;) mod_p = ((mod_p << 64) | limbs[i]) % kPrime;
  return {limbs.empty() ? 0 : limbs.front(), static_cast<std::uint64_t>(mod_p)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::check(quorvan::is_identifier(text) == reference_is_identifier(text),
              "identifier check agrees with the well-formed UTF-8 table", text);
  const quorvan::IntegerText got = quorvan::parse_integer_text(text);
  const std::optional<ReferenceInteger> want = reference_rule(text);

  fuzz::check(got.valid == want.has_value(), "accepts exactly what the rule accepts", text);
  // Past this point both readings accepted, so `want` can be dereferenced.
  if (!got.valid) return 0;

  fuzz::check(got.negative == want->negative, "sign", text);
  fuzz::check(got.radix == want->radix, "radix", text);
  fuzz::check(got.suffix == want->suffix, "suffix", text);
  // Compares addresses, not characters: even an empty suffix must point at the end of the input.
  fuzz::check(got.suffix.data() + got.suffix.size() == text.data() + text.size(),
              "the suffix is the end of the text", text);
  std::vector<unsigned> got_digits;
  for (const char c : got.digits) {
    // The core's digits still contain underscores, which the reference has dropped.
    if (c != '_') got_digits.push_back(quorvan::digit_value(c));
  }
  fuzz::check(got_digits == want->digits, "digits", text);

  // The sign is not in the reference digits, so `-5` must give the value 5.
  const quorvan::testing::TestValue value = quorvan::testing::value_of(got);
  fuzz::check(residues_of_value(value) == residues_of_digits(*want),
              "the value agrees with the digits modulo 2^64 and modulo a prime", text);

  fuzz::check(quorvan::testing::value_of(quorvan::testing::to_decimal(value), 10) == value,
              "decimal rendering reads back", text);

  const std::vector<std::uint8_t> bytes = value.big_endian();
  fuzz::check(fuzz::value_of_bytes(bytes) == value, "big-endian bytes read back", text);
  const std::uint64_t bits = value.bit_length();
  // Zero takes one byte. 256 has 9 bits, and (9 + 7) / 8 gives 2.
  fuzz::check(bytes.size() == (bits == 0 ? 1 : (bits + 7) / 8), "byte count follows bit length",
              text);
  fuzz::check(bytes.size() == 1 || bytes.front() != 0, "no leading zero byte", text);
  // The zero test comes first because `bits - 1` would wrap. For 256 the front byte 1 is shifted
  // by 8 % 8 = 0; for 255 it is shifted by 7, again leaving 1.
  fuzz::check(bits == 0 || (bytes.front() >> ((bits - 1) % 8)) == 1,
              "bit length names the top set bit", text);
  return 0;
}
