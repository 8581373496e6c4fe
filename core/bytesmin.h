// `bytesmin!`: the fewest bytes that hold the literal's value, most
// significant first. Only the value counts, never how it was written.
#ifndef QUORVAN_BYTESMIN_H
#define QUORVAN_BYTESMIN_H

#include "expansion.h"
#include "token.h"

namespace quorvan {

// Never stops: returns the bytes or the reader's refusal.
// Throws only std::bad_alloc.
Expansion bytesmin(TokenView input);

}  // namespace quorvan

#endif  // QUORVAN_BYTESMIN_H
