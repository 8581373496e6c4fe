// What one macro invocation gives back: the bytes of the array, a refusal
// that becomes a compile error, or a stop that fails the macro.
#ifndef QUORVAN_EXPANSION_H
#define QUORVAN_EXPANSION_H

#include <cstddef>
#include <cstdint>

#include "diagnostic.h"
#include "view.h"

namespace quorvan {

// Travels over the C entry as a plain integer (abi.h fixes the numbers).
enum class Status : std::uint32_t {
  Bytes = 0,    // `bytes` are the array's elements, in order, at the start of the memory asked for
  Refusal = 1,  // `diagnostic` is the compile error that replaces the invocation
  Stop = 2,     // `diagnostic.message` is the panic message; no output at all
  // The bridge and the core were built with different record layouts; the
  // C entry writes nothing else.
  LayoutMismatch = 3,
  // The C entry was handed no result record, so it has nowhere to write
  // what it found, and writes nothing.
  NoResult = 4,
};

struct Expansion {
  Status status;
  View<std::uint8_t> bytes;
  Diagnostic diagnostic;

  static Expansion of_bytes(const std::uint8_t* bytes, std::size_t count) noexcept {
    return Expansion{Status::Bytes, {bytes, count}, {}};
  }
  static Expansion refusal(Diagnostic diagnostic) noexcept {
    return Expansion{Status::Refusal, {}, diagnostic};
  }
  static Expansion stop(TextView message) noexcept {
    return Expansion{Status::Stop, {}, Diagnostic{message, Span::call_site()}};
  }
};

// The messages of a stop. The first two are what the width computation's
// checked arithmetic reports; the others name a failure of the core itself.
namespace stops {
inline constexpr TextView kOverflow = "overflow";
// The value's bit count does not fit the machine word (only a 32-bit host
// can see it), in the words of a failed integer conversion.
inline constexpr TextView kBitCountOverflow =
    "overflow: out of range integral type conversion attempted";
// The one request for the expansion's memory was refused.
inline constexpr TextView kOutOfMemory = "quorvan: the C++ core ran out of memory";
inline constexpr TextView kShortCutInput =
    "quorvan: the C++ core was handed a cut input with fewer tokens than it reads (a bug)";
inline constexpr TextView kNoRecords =
    "quorvan: the C++ core was handed a record count without records (a bug)";
inline constexpr TextView kUnknownMacro =
    "quorvan: the C++ core was asked for a macro it does not have (a bug)";
inline constexpr TextView kWidthBelowValue =
    "quorvan: the C++ core found its byte width smaller than the value (a bug)";
inline constexpr TextView kWidthBeyondRoom =
    "quorvan: the C++ core found its byte width larger than the memory it asked for (a bug)";
}  // namespace stops

}  // namespace quorvan

#endif  // QUORVAN_EXPANSION_H
