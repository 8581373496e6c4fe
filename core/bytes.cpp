#include "bytes.h"

#include <cstring>

#include "diagnostic.h"
#include "literal.h"
#include "output.h"

namespace quorvan {

RadixForm radix_form(TextView text) noexcept {
  if (text.size() >= 2 && text[0] == '0') {
    switch (text[1]) {
      case 'b': return {"binary", 1, text.substr(2)};
      case 'o': return {"octal", 0, text.substr(2)};
      case 'x': return {"hex", 4, text.substr(2)};
      default: break;
    }
  }
  return {"decimal", 0, text};
}

std::size_t count_leading_zeros(TextView digit_text) noexcept {
  std::size_t zeros = 0;
  for (const char c : digit_text) {
    if (c == '_') continue;
    if (c != '0') break;
    ++zeros;
  }
  return zeros;
}

CheckedSize byte_width(std::size_t leading_zeros, unsigned bits_per_digit,
                       std::uint64_t significant_bits) noexcept {
  constexpr CheckedSize kOverflow{0, true};
  // On a 32-bit host the bit count itself may not fit a size.
  const auto significant = static_cast<std::size_t>(significant_bits);
  if (significant != significant_bits) return kOverflow;
  const CheckedSize leading_bits = arithmetic::checked_multiply(leading_zeros, bits_per_digit);
  if (leading_bits.overflow) return kOverflow;
  const CheckedSize bits = arithmetic::checked_add(leading_bits.value, significant);
  if (bits.overflow) return kOverflow;
  const CheckedSize rounded = arithmetic::checked_add(bits.value, 7);
  if (rounded.overflow) return kOverflow;
  return {rounded.value / 8, false};
}

Expansion bytes(TokenView input) {
  const LiteralReading reading = read_integer_literal(input);
  if (!reading.accepted) return Expansion{Status::Ok, diagnostic_tokens(reading.diagnostic)};
  const IntegerLiteral& literal = reading.literal;

  const RadixForm form = radix_form(literal.text);
  const std::size_t zeros = count_leading_zeros(form.digit_text);
  if (form.bits_per_digit == 0 && zeros > 0) {
    const TextView message =
        form.name == "octal" ? messages::kLeadingZerosOctal : messages::kLeadingZerosDecimal;
    return Expansion{Status::Ok, diagnostic_tokens(Diagnostic{message, literal.span})};
  }

  const std::uint64_t significant_bits = literal.value.bit_length();
  if (static_cast<std::size_t>(significant_bits) != significant_bits) {
    return Expansion::stop(Status::BitCountOverflow);
  }
  const CheckedSize width = byte_width(zeros, form.bits_per_digit, significant_bits);
  if (width.overflow) return Expansion::stop(Status::Overflow);

  const Buffer<std::uint8_t> minimal = literal.value.to_big_endian_bytes();
  // Holds for every literal the reader accepts; checked so that no rule can
  // ever make the copy below write outside the buffer.
  if (minimal.size() > width.value) return Expansion::stop(Status::InternalError);
  Buffer<std::uint8_t> result(width.value);
  std::memcpy(result.data() + (width.value - minimal.size()), minimal.data(), minimal.size());
  return Expansion{Status::Ok, emit_byte_array(result)};
}

}  // namespace quorvan
