// What one macro invocation gives back to the bridge.
#ifndef QUORVAN_EXPANSION_H
#define QUORVAN_EXPANSION_H

#include <cstdint>

#include "token.h"

namespace quorvan {

// Travels over the C ABI as a plain integer; the bridge turns every value
// but `Ok` into a panic with the matching message.
enum class Status : std::uint32_t {
  Ok = 0,
  Overflow = 1,       // a width computation overflowed the machine word: "overflow"
  OutOfMemory = 2,    // an allocation failed inside the core
  InternalError = 3,  // any other failure of the core; a bug
  AbiMismatch = 4,    // the bridge and the core disagree on the record layout
  // The value's bit count does not fit the machine word (only a 32-bit host
  // can see it): "overflow: " and the conversion error's description.
  BitCountOverflow = 5,
};

struct Expansion {
  Status status = Status::Ok;
  TokenStream tokens;  // the replacement tokens; empty unless `status` is Ok

  static Expansion stop(Status status) { return Expansion{status, {}}; }
};

}  // namespace quorvan

#endif  // QUORVAN_EXPANSION_H
