/*
 * Peels sign, prefix and digits off the front of a view and leaves the remainder as the suffix.
 * The digit loop stops at the first byte that cannot be a digit; only then is the remainder
 * tested, first as a decimal exponent, then as an identifier.
 */
#include "integer_text.h"

#include "digits.h"
#include "identifier.h"

namespace quorvan {
namespace {

constexpr bool is_decimal_digit(char c) noexcept { return c >= '0' && c <= '9'; }

unsigned radix_of_prefix(TextView s) noexcept {
  if (s.size() < 2 || s[0] != '0') return 0;
  switch (s[1]) {  // lower case only: `0X1F` is the integer 0 with suffix `X1F`
    case 'b': return 2;
    case 'o': return 8;
    case 'x': return 16;
    default: return 0;
  }
}

// After a decimal scan that stopped at `e` or `E` (at `rest[0]`): does that
// `e` begin an exponent, which makes the text a float?
bool begins_exponent(TextView rest) noexcept {
  bool exponent_digit = false;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '_') continue;
    // A sign settles it even before a digit: `1e+` is a float, while `1e` and `1em` keep `e` and
    // `em` as suffixes.
    if (c == '+' || c == '-') return true;
    if (is_decimal_digit(c)) {
      exponent_digit = true;
      continue;
    }
    return exponent_digit && is_identifier(rest.substr(i));
  }
  return exponent_digit;
}

}  // namespace

IntegerText parse_integer_text(TextView text) noexcept {
  constexpr IntegerText kNotAnInteger{};
  TextView s = text;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) s.remove_prefix(1);

  unsigned radix = radix_of_prefix(s);
  if (radix != 0) {
    s.remove_prefix(2);
  } else if (!s.empty() && is_decimal_digit(s[0])) {
    radix = 10;
  } else {
    return kNotAnInteger;
  }

  std::size_t end = 0;
  std::size_t digit_count = 0;
  std::size_t leading_zeros = 0;
  for (; end < s.size(); ++end) {
    const char c = s[end];
    if (c == '_') continue;
    if (c == '.') return kNotAnInteger;
    const unsigned d = digit_value(c);
    // Outside radix 16 a letter starts the suffix: `0b1f` is 1 with suffix `f`, but `0b12` fails
    // below at the 2.
    if (d == kNotADigit || (d >= 10 && radix != 16)) break;  // the suffix begins
    if (d >= radix) return kNotAnInteger;
    // The counts are equal only while every digit so far is 0: `0070` gives 2 of 4.
    if (d == 0 && leading_zeros == digit_count) ++leading_zeros;
    ++digit_count;
  }
  if (digit_count == 0) return kNotAnInteger;

  const TextView suffix = s.substr(end);
  // Only decimal has exponents: `0b1e3` keeps the suffix `e3`.
  if (radix == 10 && !suffix.empty() && (suffix[0] == 'e' || suffix[0] == 'E') &&
      begins_exponent(suffix)) {
    return kNotAnInteger;
  }
  if (!suffix.empty() && !is_identifier(suffix)) return kNotAnInteger;
  return IntegerText{true, negative, radix, s.substr(0, end), digit_count, leading_zeros, suffix};
}

}  // namespace quorvan
