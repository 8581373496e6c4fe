#include "bytesmin.h"

#include "literal.h"
#include "output.h"

namespace quorvan {

Expansion bytesmin(TokenView input) {
  const LiteralReading reading = read_integer_literal(input);
  if (!reading.accepted) return Expansion{Status::Ok, diagnostic_tokens(reading.diagnostic)};
  return Expansion{Status::Ok, emit_byte_array(reading.literal.value.to_big_endian_bytes())};
}

}  // namespace quorvan
