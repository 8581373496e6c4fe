#include "bytesmin.h"

#include <cstddef>

#include "literal.h"

namespace quorvan {

Expansion bytesmin(TokenView input, Memory memory) noexcept {
  const LiteralReading reading = read_integer_literal(input);
  if (!reading.accepted) return Expansion::refusal(reading.diagnostic);
  const BuiltValue built = build_value(reading.literal.written, 0, memory);
  if (built.bytes == nullptr) return Expansion::stop(stops::kOutOfMemory);
  // Within the bound: a value of n limbs has at most 8 n bytes.
  const auto count = static_cast<std::size_t>(minimal_byte_count(built.value.bit_length()));
  built.value.write_big_endian(built.bytes, count);
  return Expansion::of_bytes(built.bytes, count);
}

}  // namespace quorvan
