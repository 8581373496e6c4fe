// Both conversions through the entry, on literals made from the fuzz input
// (generated in every radix with leading zeros, underscores and suffixes, or
// taken raw), optionally negated, inside undelimited groups, or followed by
// a token. Oracles:
//  - `bytesmin` read back as an integer is the literal's value, in the
//    fewest bytes;
//  - `bytes` is `bytesmin` right-aligned in zeros at the width the written
//    digits give (a hex digit is 4 bits, a binary digit 1), or the
//    leading-zeros refusal for a decimal or octal literal;
//  - a refusal of the reader is the output of both, unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "abi.h"
#include "expansion.h"
#include "fuzz_support.h"
#include "integer_text.h"
#include "literal.h"
#include "support/entry.h"
#include "support/token_builders.h"
#include "token.h"

namespace {

using quorvan::Delimiter;
using quorvan::Span;
using quorvan::Token;

constexpr std::string_view kSuffixes[] = {"", "u8", "u128", "_", "usize", "i32", "f32", "é", "x1"};
constexpr std::string_view kPrefixes[] = {"", "0b", "0o", "0x", "0_x", "0X", "0_b", "0_o"};
constexpr unsigned kPrefixRadix[] = {10, 2, 8, 16, 10, 10, 10, 10};

// A literal text: a prefix, some leading zeros, digits of the prefix's
// radix with underscores among them, and a suffix.
std::string generate_literal(fuzz::ByteReader& in) {
  static constexpr char kDigits[] = "0123456789abcdefABCDEF";
  const std::uint8_t shape = in.byte();
  const std::size_t prefix = shape % 8;
  const unsigned radix = kPrefixRadix[prefix];
  std::string text(kPrefixes[prefix]);
  text.append(static_cast<std::size_t>(shape >> 5), '0');
  const std::string_view digits = in.text(in.byte() + 0u);
  for (const char c : digits) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 240) {
      text.push_back('_');
    } else {
      const unsigned d = b % radix;
      text.push_back(kDigits[d < 10 || b % 2 == 0 ? d : d + 6]);  // both letter cases
    }
  }
  text.append(kSuffixes[in.byte() % (sizeof kSuffixes / sizeof kSuffixes[0])]);
  return text;
}

// The width `bytes` must give, written independently of the core: the radix
// comes from the first two characters as written, the leading zeros are the
// `0`s of the digit text before any other character but `_`.
struct ExpectedForm {
  unsigned bits_per_digit;  // 0 for decimal and octal
  bool octal;
  std::size_t leading_zeros;
};

ExpectedForm expected_form(std::string_view text) {
  ExpectedForm form{0, false, 0};
  std::string_view digits = text;
  if (text.substr(0, 2) == "0x") {
    form.bits_per_digit = 4;
    digits.remove_prefix(2);
  } else if (text.substr(0, 2) == "0b") {
    form.bits_per_digit = 1;
    digits.remove_prefix(2);
  } else if (text.substr(0, 2) == "0o") {
    form.octal = true;
    digits.remove_prefix(2);
  }
  for (const char c : digits) {
    if (c == '0') {
      ++form.leading_zeros;
    } else if (c != '_') {
      break;
    }
  }
  return form;
}

void check_expansions(const std::vector<Token>& input, std::string_view context) {
  namespace msg = quorvan::messages;
  const quorvan::LiteralReading reading = quorvan::read_integer_literal(input);
  quorvan::testing::TestMemory memory;
  const quorvan::Expansion minimal =
      quorvan::testing::expand(QUORVAN_BYTESMIN, input, false, memory.source());
  const quorvan::Expansion wide =
      quorvan::testing::expand(QUORVAN_BYTES, input, false, memory.source());
  fuzz::check(minimal.status != quorvan::Status::Stop && wide.status != quorvan::Status::Stop,
              "no stop", context);

  if (!reading.accepted) {
    for (const quorvan::Expansion* e : {&minimal, &wide}) {
      const auto diagnostic = fuzz::as_diagnostic(*e);
      fuzz::check(diagnostic && diagnostic->message == reading.diagnostic.message &&
                      diagnostic->span == reading.diagnostic.span,
                  "a reading refusal is the output", context);
    }
    return;
  }
  const quorvan::IntegerLiteral& literal = reading.literal;
  const quorvan::testing::TestValue value = quorvan::testing::value_of(literal.written);

  const auto m = fuzz::as_byte_array(minimal);
  fuzz::check(m.has_value(), "bytesmin gives a byte array", context);
  fuzz::check(fuzz::value_of_bytes(*m) == value, "bytesmin reads back as the value", context);
  const std::uint64_t bits = value.bit_length();
  fuzz::check(m->size() == (bits == 0 ? 1 : (bits + 7) / 8), "bytesmin gives the fewest bytes",
              context);

  const ExpectedForm form = expected_form(fuzz::text_of(literal.text));
  if (form.bits_per_digit == 0 && form.leading_zeros > 0) {
    const auto diagnostic = fuzz::as_diagnostic(wide);
    fuzz::check(diagnostic.has_value(), "leading zeros refused", context);
    fuzz::check(
        diagnostic->message == (form.octal ? msg::kLeadingZerosOctal : msg::kLeadingZerosDecimal),
        "leading-zeros message names the form", context);
    fuzz::check(diagnostic->span == literal.span, "leading zeros refused at the literal", context);
    return;
  }
  const auto b = fuzz::as_byte_array(wide);
  fuzz::check(b.has_value(), "bytes gives a byte array", context);
  const std::size_t width = (form.leading_zeros * form.bits_per_digit + bits + 7) / 8;
  std::vector<std::uint8_t> aligned(width - m->size(), 0);
  aligned.insert(aligned.end(), m->begin(), m->end());
  fuzz::check(*b == aligned, "bytes is bytesmin right-aligned at the written width", context);

  if (form.bits_per_digit != 0) {
    // The width follows from the number of digits written alone.
    const auto parsed = quorvan::parse_integer_text(literal.text);
    std::size_t digits = 0;
    for (const char c : parsed.digits) digits += c != '_';
    fuzz::check(b->size() == (digits * form.bits_per_digit + 7) / 8,
                "hex and binary width is the digit count's", context);
  } else {
    fuzz::check(*b == *m, "decimal and octal give the fewest bytes", context);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ByteReader in(data, size);
  const std::uint8_t flags = in.byte();
  const std::string text = (flags & 0x18) == 0 ? std::string(in.rest()) : generate_literal(in);

  std::vector<Token> input;
  std::uint32_t next_span = 1;
  const auto span = [&]() { return Span{next_span++}; };
  const std::size_t groups = flags >> 5;
  for (std::size_t i = 0; i < groups; ++i) {
    const Span s = span();
    input.push_back(quorvan::testing::make_group(Delimiter::None, s, span()));
  }
  if (flags & 1) input.push_back(quorvan::testing::make_punct(U'-', span()));
  input.push_back(quorvan::testing::make_literal(text, span()));
  if (flags & 2) input.push_back(quorvan::testing::make_ident("x", span()));
  if (flags & 4) {
    const Span s = span();
    input.push_back(quorvan::testing::make_group(Delimiter::None, s, span()));
  }

  check_expansions(input, text);
  return 0;
}
