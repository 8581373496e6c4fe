#include "bytesmin.h"

#include "literal.h"

namespace quorvan {

Expansion bytesmin(TokenView input) {
  const LiteralReading reading = read_integer_literal(input);
  if (!reading.accepted) return Expansion::refusal(reading.diagnostic);
  return Expansion::of_bytes(reading.literal.value.to_big_endian_bytes());
}

}  // namespace quorvan
