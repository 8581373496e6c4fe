// Helpers shared by the fuzz targets: a cursor over the fuzz input, a hard
// failure that prints what went wrong, and readers for the expansion's
// results.
#ifndef QUORVAN_FUZZ_SUPPORT_H
#define QUORVAN_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"
#include "expansion.h"
#include "integer_text.h"
#include "support/test_memory.h"
#include "support/value.h"

namespace fuzz {

// Takes bytes from the front of the fuzz input; past the end it yields zeros,
// so every input decodes to something.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) noexcept : data_(data), size_(size) {}

  bool empty() const noexcept { return pos_ >= size_; }
  std::uint8_t byte() noexcept { return pos_ < size_ ? data_[pos_++] : 0; }
  // Up to `count` bytes as text; the view points into the fuzz input.
  std::string_view text(std::size_t count) noexcept {
    const std::size_t n = count < size_ - pos_ ? count : size_ - pos_;
    const std::string_view out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return out;
  }
  std::string_view rest() noexcept { return text(size_ - pos_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

[[noreturn]] inline void fail(const char* what, std::string_view context) {
  std::fprintf(stderr, "property violated: %s\ninput: \"", what);
  for (const char c : context) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '"' && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", u);
    }
  }
  std::fprintf(stderr, "\"\n");
  std::abort();
}

inline void check(bool ok, const char* what, std::string_view context) {
  if (!ok) fail(what, context);
}

// The core's text views as standard strings, and its integer rule with
// std::optional, as the oracles use them.
inline std::string text_of(quorvan::TextView text) { return std::string(text.data(), text.size()); }
inline std::optional<quorvan::IntegerText> integer_text(quorvan::TextView text) {
  const quorvan::IntegerText parsed = quorvan::parse_integer_text(text);
  if (!parsed.valid) return std::nullopt;
  return parsed;
}

inline bool is_one_of_the_messages(quorvan::TextView m) noexcept {
  namespace msg = quorvan::messages;
  return m == msg::kEndOfInput || m == msg::kExpectedIntegerLiteral || m == msg::kUnexpectedToken ||
         m == msg::kNegative || m == msg::kLeadingZerosDecimal || m == msg::kLeadingZerosOctal;
}

// The bytes of an expansion, or nothing if it is a refusal or a stop.
inline std::optional<std::vector<std::uint8_t>> as_byte_array(const quorvan::Expansion& e) {
  if (e.status != quorvan::Status::Bytes) return std::nullopt;
  return std::vector<std::uint8_t>(e.bytes.begin(), e.bytes.end());
}

// The refusal of an expansion, or nothing if it gives bytes or stops.
inline std::optional<quorvan::Diagnostic> as_diagnostic(const quorvan::Expansion& e) {
  if (e.status != quorvan::Status::Refusal) return std::nullopt;
  return e.diagnostic;
}

// Big-endian bytes as hexadecimal digits, so they can be read back as a value.
inline std::string to_hex_digits(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * bytes.size() + 1);
  for (const std::uint8_t b : bytes) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  if (out.empty()) out.push_back('0');
  return out;
}

inline quorvan::testing::TestValue value_of_bytes(const std::vector<std::uint8_t>& bytes) {
  return quorvan::testing::value_of(to_hex_digits(bytes), 16);
}

}  // namespace fuzz

#endif  // QUORVAN_FUZZ_SUPPORT_H
