#include "workspace.h"

#include "portable.h"

namespace quorvan {

BuiltValue build_value(const IntegerText& written, std::size_t fixed_width,
                       Memory memory) noexcept {
  constexpr BuiltValue kNoMemory{{nullptr, 0}, nullptr, 0};
  const DigitsNeed need = digits_need(written.radix, written.digit_count);
  const std::size_t byte_capacity = fixed_width != 0 ? fixed_width : 8 * need.limbs;
  // Rounded up without adding 7 first, which could wrap for a huge width: 9 bytes take 9 / 8 + 1 =
  // 2 words.
  const std::size_t byte_words = byte_capacity / 8 + (byte_capacity % 8 != 0 ? 1 : 0);
  const CheckedSize with_limbs = arithmetic::checked_add(byte_words, need.limbs);
  const CheckedSize words = arithmetic::checked_add(with_limbs.value, need.scratch);
  // Unreachable by any test: the sums overflow only for a digit count near
  // the word's top, which no input can hold.
  if (with_limbs.overflow || words.overflow) return kNoMemory;
  Limb* block = memory.room(memory.context, words.value);
  if (block == nullptr) return kNoMemory;
  Limb* limbs = block + byte_words;
  const BigUnsigned value =
      from_digits(written.digits, written.radix, written.digit_count, limbs, limbs + need.limbs);
  // The bytes are written through a byte pointer into the limbs' storage,
  // which char-typed access may do.
  return {value, reinterpret_cast<std::uint8_t*>(block), byte_capacity};
}

}  // namespace quorvan
