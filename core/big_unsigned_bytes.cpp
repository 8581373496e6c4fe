// The big integer's value written out: its bit length and big-endian bytes.
#include <cstddef>
#include <cstdint>

#include "big_unsigned.h"
#include "portable.h"

namespace quorvan {

std::uint64_t BigUnsigned::bit_length() const noexcept {
  if (size == 0) return 0;
  return 64 * (static_cast<std::uint64_t>(size) - 1) +
         (64 - arithmetic::count_leading_zeros(limbs[size - 1]));  // the top limb is never 0
}

void BigUnsigned::write_big_endian(std::uint8_t* out, std::size_t count) const noexcept {
  // out[count - 1 - k] is byte k counted from the least significant end.
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t limb = k / 8;
    out[count - 1 - k] = limb < size ? static_cast<std::uint8_t>(limbs[limb] >> (8 * (k % 8))) : 0;
  }
}

}  // namespace quorvan
