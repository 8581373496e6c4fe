#include "bytes.h"

#include "diagnostic.h"
#include "literal.h"

namespace quorvan {

CheckedSize byte_width(std::size_t digit_count, unsigned width_bits,
                       std::size_t significant_bits) noexcept {
  constexpr CheckedSize kOverflow{0, true};
  const CheckedSize bits = width_bits == 0 ? CheckedSize{significant_bits, false}
                                           : arithmetic::checked_multiply(digit_count, width_bits);
  if (bits.overflow) return kOverflow;
  const CheckedSize rounded = arithmetic::checked_add(bits.value, 7);
  if (rounded.overflow) return kOverflow;
  return {rounded.value / 8, false};
}

Expansion bytes(TokenView input, Memory memory) noexcept {
  const LiteralReading reading = read_integer_literal(input);
  if (!reading.accepted) return Expansion::refusal(reading.diagnostic);
  const IntegerLiteral& literal = reading.literal;
  const IntegerText& written = literal.written;

  const unsigned radix = written.radix;
  const unsigned digit_bits = width_bits_per_digit(radix);
  if (digit_bits == 0 && written.leading_zeros > 0) {
    return Expansion::refusal(Diagnostic{
        radix == 8 ? messages::kLeadingZerosOctal : messages::kLeadingZerosDecimal, literal.span});
  }

  // Hex and binary digits give the width before the value is known;
  // decimal and octal ones only a bound on it.
  std::size_t fixed_width = 0;
  if (digit_bits != 0) {
    const CheckedSize width = byte_width(written.digit_count, digit_bits, 0);
    if (width.overflow) return Expansion::stop(stops::kOverflow);
    fixed_width = width.value;
  }
  const BuiltValue built = build_value(written, fixed_width, memory);
  if (built.bytes == nullptr) return Expansion::stop(stops::kOutOfMemory);

  // On a 32-bit host the bit count itself may not fit a size (a literal of
  // a gigabyte of digits: no test reaches it).
  const std::uint64_t significant_bits = built.value.bit_length();
  const auto significant = static_cast<std::size_t>(significant_bits);
  if (significant != significant_bits) return Expansion::stop(stops::kBitCountOverflow);
  const CheckedSize width = byte_width(written.digit_count, digit_bits, significant);
  // No test reaches this: it overflows only where the fixed width did, or
  // for a bit count within 7 of the word's top, which no memory holds.
  if (width.overflow) return Expansion::stop(stops::kOverflow);

  // The value fits the width, and the width the room asked for, for every
  // literal the reader accepts; checked so that no rule can ever make the
  // value lose its top bytes or the bytes run past their room. No test can
  // reach either stop.
  if (width.value < minimal_byte_count(significant))
    return Expansion::stop(stops::kWidthBelowValue);
  if (width.value > built.byte_capacity) return Expansion::stop(stops::kWidthBeyondRoom);
  built.value.write_big_endian(built.bytes, width.value);
  return Expansion::of_bytes(built.bytes, width.value);
}

}  // namespace quorvan
