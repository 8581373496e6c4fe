// One expansion asks for its memory once, before it converts, and for no
// more than four bytes for each byte of the literal's text (and a few words
// besides, which only short literals notice); the array starts the block,
// and holds the value, whatever the value's limbs and scratch beside it.
#include "workspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "abi.h"
#include "big_unsigned.h"
#include "expansion.h"
#include "support/entry.h"
#include "support/test_memory.h"
#include "support/token_builders.h"
#include "support/value.h"
#include "token.h"

namespace quorvan {
namespace {

using testing::expand;
using testing::make_literal;
using testing::TestMemory;

// Digits that are not all alike, so no conversion takes a shortcut.
std::string digits(const char* alphabet, std::size_t size, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text.push_back(alphabet[(i * 7 + 3) % size]);
  return text;
}

TEST(Workspace, AsksOnceForAtMostFourBytesPerByteOfText) {
  struct Form {
    const char* prefix;
    unsigned radix;
    const char* alphabet;  // no 0 first, which bytes! would refuse in decimal and octal
    std::size_t size;
  };
  const Form forms[] = {
      {"0x", 16, "0123456789abcdef", 16},
      {"0b", 2, "01", 2},
      {"0o", 8, "1234567", 7},
      {"", 10, "123456789", 9},
  };
  for (const Form& form : forms) {
    for (const std::size_t count :
         {std::size_t{1}, std::size_t{19}, std::size_t{1000}, kStreamingDigitLimit,
          kStreamingDigitLimit + 1, 3 * kStreamingDigitLimit, std::size_t{100'000}}) {
      const std::string text = form.prefix + digits(form.alphabet, form.size, count);
      const std::vector<std::uint8_t> value =
          testing::value_of(digits(form.alphabet, form.size, count), form.radix).big_endian();
      const Token input[] = {make_literal(text, Span{1})};
      for (const quorvan_macro macro : {QUORVAN_BYTES, QUORVAN_BYTESMIN}) {
        TestMemory memory;
        const Expansion expansion = expand(macro, TokenView(input, 1), false, memory.source());
        ASSERT_EQ(expansion.status, Status::Bytes) << text.substr(0, 20) << "..., " << count;
        ASSERT_EQ(memory.requests().size(), 1u);
        EXPECT_LE(8 * memory.requests()[0], 4 * text.size() + 32)
            << form.prefix << " with " << count << " digits, macro " << macro;
        EXPECT_EQ(static_cast<const void*>(expansion.bytes.data()), memory.first_block());
        // the bytes of hex and binary digits' width: zeros above the value's
        const auto first = std::find_if(expansion.bytes.begin(), expansion.bytes.end() - 1,
                                        [](std::uint8_t byte) { return byte != 0; });
        EXPECT_TRUE(std::vector<std::uint8_t>(first, expansion.bytes.end()) == value)
            << form.prefix << " with " << count << " digits, macro " << macro;
      }
    }
  }
}

}  // namespace
}  // namespace quorvan
