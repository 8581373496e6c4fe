// The memory of one expansion: asked for once, of the bridge's `room`, once
// the literal has been read and its conversion's needs are known, so that
// nothing after that request can fail for want of memory. The block holds,
// in order, the array's bytes (rounded up to whole limbs), the value's limbs
// and the conversion's scratch; the array thus starts the block.
#ifndef QUORVAN_WORKSPACE_H
#define QUORVAN_WORKSPACE_H

#include <cstddef>
#include <cstdint>

#include "abi.h"
#include "big_unsigned.h"
#include "integer_text.h"
#include "limbs.h"

namespace quorvan {

// Where an expansion's memory comes from: the caller's `room` (abi.h).
using Memory = quorvan_memory;

// The literal's value, built in the block, and the room for
// `byte_capacity` bytes of the array at the block's start; `bytes` is null
// when the memory could not be had.
struct BuiltValue {
  BigUnsigned value;
  std::uint8_t* bytes;
  std::size_t byte_capacity;
};

// Asks `memory` once for room for the array and for what building the value
// of `written` takes (a request beyond the machine word is one that cannot
// be met), then builds it. The array's room is `fixed_width` bytes where
// the digits fix the width, or, for 0, the most the value can take: eight
// bytes for each limb it may need (at least one: the integer rule reads a
// digit or more).
BuiltValue build_value(const IntegerText& written, std::size_t fixed_width, Memory memory) noexcept;

}  // namespace quorvan

#endif  // QUORVAN_WORKSPACE_H
