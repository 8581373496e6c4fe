// `bytesmin!`: the fewest bytes that hold the literal's value, most
// significant first. Only the value counts, never how it was written.
#ifndef QUORVAN_BYTESMIN_H
#define QUORVAN_BYTESMIN_H

#include "expansion.h"
#include "token.h"
#include "workspace.h"

namespace quorvan {

// Returns the bytes, written at the start of the memory asked of `memory`
// once, or the reader's refusal; stops only when that memory is refused.
Expansion bytesmin(TokenView input, Memory memory) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_BYTESMIN_H
