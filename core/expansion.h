// What one macro invocation gives back: the bytes of the array, a refusal
// that becomes a compile error, or a stop that fails the macro.
#ifndef QUORVAN_EXPANSION_H
#define QUORVAN_EXPANSION_H

#include <cstddef>
#include <cstdint>

#include "abi.h"
#include "diagnostic.h"
#include "view.h"

namespace quorvan {

// Travels over the C entry as a plain integer, abi.h's quorvan_status.
enum class Status : std::uint32_t {
  // `bytes` are the array's elements, in order, at the start of the memory asked for
  Bytes = QUORVAN_STATUS_BYTES,
  // `diagnostic` is the compile error that replaces the invocation
  Refusal = QUORVAN_STATUS_REFUSAL,
  // `diagnostic.message` is the panic message; no output at all
  Stop = QUORVAN_STATUS_STOP,
  // Only the C entry answers these two, and writes nothing else: the caller
  // and the core were built with different record layouts, or the caller
  // handed no result record.
  LayoutMismatch = QUORVAN_STATUS_LAYOUT_MISMATCH,
  NoResult = QUORVAN_STATUS_NO_RESULT,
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
