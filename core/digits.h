// Digit tables shared by the integer rule and the big integer.
#ifndef QUORVAN_DIGITS_H
#define QUORVAN_DIGITS_H

#include <cstdint>

namespace quorvan {

inline constexpr std::uint8_t kNotADigit = 0xff;

struct DigitTable {
  std::uint8_t value[256];
};

// The digit value of a byte in radix 16 (so also in 2, 8 and 10, once
// compared with the radix), or kNotADigit.
inline constexpr DigitTable kDigitValue = [] {
  DigitTable table{};
  for (auto& entry : table.value) entry = kNotADigit;
  for (int c = '0'; c <= '9'; ++c) table.value[c] = static_cast<std::uint8_t>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) table.value[c] = static_cast<std::uint8_t>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) table.value[c] = static_cast<std::uint8_t>(c - 'A' + 10);
  return table;
}();

constexpr std::uint8_t digit_value(char c) noexcept {
  return kDigitValue.value[static_cast<unsigned char>(c)];
}

}  // namespace quorvan

#endif  // QUORVAN_DIGITS_H
