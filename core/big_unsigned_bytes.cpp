// The big integer's value written out: its bit length and big-endian bytes.
#include "big_unsigned.h"

#include <cstddef>
#include <cstdint>

#include "buffer.h"
#include "portable.h"

namespace quorvan {

std::uint64_t BigUnsigned::bit_length() const noexcept {
  if (limbs_.empty()) return 0;
  return 64 * (static_cast<std::uint64_t>(limbs_.size()) - 1) +
         (64 - arithmetic::count_leading_zeros(limbs_.back()));  // the top limb is never 0
}

Buffer<std::uint8_t> BigUnsigned::to_big_endian_bytes() const {
  if (limbs_.empty()) return Buffer<std::uint8_t>(1, 0);
  const auto count = static_cast<std::size_t>((bit_length() + 7) / 8);
  Buffer<std::uint8_t> bytes(count);
  write_big_endian(bytes.data(), count);
  return bytes;
}

void BigUnsigned::write_big_endian(std::uint8_t* out, std::size_t count) const noexcept {
  // out[count - 1 - k] is byte k counted from the least significant end.
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t limb = k / 8;
    out[count - 1 - k] =
        limb < limbs_.size() ? static_cast<std::uint8_t>(limbs_[limb] >> (8 * (k % 8))) : 0;
  }
}

}  // namespace quorvan
