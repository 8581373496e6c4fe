// Loads a DLL that holds the core, as the compiler loads a proc macro on
// Windows, and expands through the entry it exports the literals of
// expansions.inc (the other hosts' table, written by
// scripts/generate/host-table), then long decimals made here, past the
// switch to conversion by halves, against bytes worked out here digit by
// digit.
//
//   driver DLL EXPORT
//
// EXPORT is the entry's name in that DLL (it has quorvan_expand's
// signature). Exit status: 0 when every expansion is as expected, 1 when one
// is not, 2 when the DLL does not load (the Windows error code is printed:
// 126 is a DLL it needs that is not found), 3 when it lacks EXPORT.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "abi.h"

namespace {

using Expand = decltype(&quorvan_expand);

// The room is handed out filled, not zeroed, as the bridge's is (the core
// must write before it reads), with guard words on either side of it.
constexpr std::uint64_t kFill = 0xa5a5'a5a5'a5a5'a5a5u;
constexpr std::uint64_t kGuard = 0x5a5a'5a5a'5a5a'5a5au;
constexpr std::size_t kGuardWords = 4;

// What the core wrote: the memory it asked for between its guards, the
// array's bytes at its start, or the message of a refusal or a stop.
struct Output {
  std::vector<std::uint64_t> memory;
  std::size_t granted = 0;
  bool asked = false;
  std::vector<std::uint8_t> bytes;
  std::string message;
};

// The core asks once; a second request gets nothing, as from the bridge.
std::uint64_t* room(void* context, std::size_t words) {
  auto& output = *static_cast<Output*>(context);
  if (output.asked) return nullptr;
  output.asked = true;
  output.granted = words;
  output.memory.assign(kGuardWords, kGuard);
  output.memory.resize(kGuardWords + words, kFill);
  output.memory.resize(kGuardWords + words + kGuardWords, kGuard);
  return output.memory.data() + kGuardWords;
}

// Whether no guard word in front of the room or after it was written.
bool guards_intact(const Output& output) {
  for (std::size_t i = 0; i < output.memory.size(); ++i) {
    const bool in_room = i >= kGuardWords && i < kGuardWords + output.granted;
    if (!in_room && output.memory[i] != kGuard) return false;
  }
  return true;
}

struct Case {
  quorvan_macro macro;
  std::string_view literal;
  std::vector<std::uint8_t> bytes;  // empty: `message` is expected instead
  std::string_view message;
};

std::string render(const std::vector<std::uint8_t>& bytes) {
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(bytes[i]);
  }
  return text + "]";
}

// Two arrays as a failure shows them: whole while short, else their lengths
// and where they first differ.
std::string compare(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want) {
  constexpr std::size_t kShown = 64;
  if (got.size() <= kShown && want.size() <= kShown) {
    return "got " + render(got) + ", expected " + render(want);
  }
  std::size_t first = 0;
  while (first < got.size() && first < want.size() && got[first] == want[first]) ++first;
  return "got " + std::to_string(got.size()) + " bytes, expected " + std::to_string(want.size()) +
         ", first differing at byte " + std::to_string(first);
}

// Expands `c` through `expand`; prints what went wrong, the input in full,
// and says whether all was as expected.
bool expands_as_expected(Expand expand, const Case& c) {
  const quorvan_token input[] = {
      {QUORVAN_TOKEN_LITERAL, 0, {0, 0}, 0, 1, 1, c.literal.data(), c.literal.size()}};
  Output output;
  quorvan_result result{nullptr, 0, 0, 0};
  const std::uint32_t status =
      expand(c.macro, input, 1, false, sizeof(quorvan_token), sizeof(quorvan_result),
             quorvan_memory{&output, room}, &result);
  if (result.message_data != nullptr)
    output.message.assign(result.message_data, result.message_size);
  if (status == QUORVAN_STATUS_BYTES && result.byte_count <= 8 * output.granted) {
    const auto* start = reinterpret_cast<const std::uint8_t*>(output.memory.data() + kGuardWords);
    output.bytes.assign(start, start + result.byte_count);
  }
  const std::uint32_t expected_status =
      c.bytes.empty() ? QUORVAN_STATUS_REFUSAL : QUORVAN_STATUS_BYTES;
  const bool guarded = guards_intact(output);
  if (status == expected_status && output.bytes == c.bytes && output.message == c.message &&
      guarded) {
    return true;
  }
  std::printf("FAIL %s(%s): status %u, %s, message \"%s\", expected \"%s\"%s\n",
              c.macro == QUORVAN_BYTES ? "bytes!" : "bytesmin!", std::string(c.literal).c_str(),
              status, compare(output.bytes, c.bytes).c_str(), output.message.c_str(),
              std::string(c.message).c_str(), guarded ? "" : "; wrote outside its room");
  return false;
}

// The value of decimal `digits` (`_` skipped) as minimal big-endian bytes,
// by schoolbook: nine digits at a time into 32-bit words. Nothing of the
// core's way (19-digit chunks into 64-bit limbs, by halves) is shared.
std::vector<std::uint8_t> schoolbook_bytes(std::string_view digits) {
  std::vector<std::uint32_t> words;  // least significant first
  const auto take = [&words](std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& word : words) {
      const std::uint64_t product = std::uint64_t{word} * factor + carry;
      word = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) words.push_back(static_cast<std::uint32_t>(carry));
  };
  std::uint32_t chunk = 0, factor = 1;
  for (const char c : digits) {
    if (c == '_') continue;
    chunk = chunk * 10 + static_cast<std::uint32_t>(c - '0');
    factor *= 10;
    if (factor == 1'000'000'000) {
      take(factor, chunk);
      chunk = 0;
      factor = 1;
    }
  }
  if (factor != 1) take(factor, chunk);
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = words.size(); i-- > 0;) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      const auto byte = static_cast<std::uint8_t>(words[i] >> shift);
      if (!bytes.empty() || byte != 0) bytes.push_back(byte);
    }
  }
  if (bytes.empty()) bytes.push_back(0);
  return bytes;
}

// `count` pseudo-random decimal digits, the first of them not 0.
std::string random_digits(std::size_t count, std::uint64_t seed) {
  std::string digits;
  while (digits.size() < count) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const auto digit = static_cast<char>('0' + seed % 10);
    if (!digits.empty() || digit != '0') digits += digit;
  }
  return digits;
}

// `digits` with `_` after every `group` of them.
std::string grouped(std::string_view digits, std::size_t group) {
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && i % group == 0) text += '_';
    text += digits[i];
  }
  return text;
}

// Decimals from the last length converted by multiply-add passes (15,000
// digits) to several splits by halves deep: all nines, powers of ten and
// random digits at both ends, digit groups, and leading zeros that leave
// whole halves zero.
std::vector<std::string> long_decimals() {
  return {
      std::string(15'000, '9'),
      std::string(15'001, '9'),
      "1" + std::string(15'000, '0'),
      random_digits(15'001, 1),
      std::string(100'000, '9'),
      "1" + std::string(99'999, '0'),
      random_digits(100'000, 2),
      grouped(random_digits(60'000, 3), 4),
      std::string(50'000, '0') + random_digits(20'000, 4),
      std::string(20'000, '0'),
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s DLL EXPORT\n", argv[0]);
    return 64;
  }
  HMODULE dll = LoadLibraryA(argv[1]);
  if (dll == nullptr) {
    std::printf("LoadLibrary(%s) failed: error %lu\n", argv[1], GetLastError());
    return 2;
  }
  // GetProcAddress returns a generic function pointer; the entry's real
  // type is restored here.
  const auto expand =
      reinterpret_cast<Expand>(reinterpret_cast<void (*)()>(GetProcAddress(dll, argv[2])));
  if (expand == nullptr) {
    std::printf("%s has no export %s: error %lu\n", argv[1], argv[2], GetLastError());
    return 3;
  }

  const Case cases[] = {
#include "expansions.inc"
  };

  int failures = 0;
  for (const Case& c : cases) {
    if (!expands_as_expected(expand, c)) ++failures;
  }
  std::size_t count = sizeof(cases) / sizeof(cases[0]);
  for (const std::string& literal : long_decimals()) {
    const std::vector<std::uint8_t> bytes = schoolbook_bytes(literal);
    // bytes! refuses leading zeros before any conversion (the table's short
    // rows check its message); bytesmin! converts them.
    std::vector<quorvan_macro> macros{QUORVAN_BYTESMIN};
    if (literal[0] != '0') macros.push_back(QUORVAN_BYTES);
    for (const quorvan_macro macro : macros) {
      if (!expands_as_expected(expand, Case{macro, literal, bytes, {}})) ++failures;
      ++count;
    }
  }
  if (failures != 0) {
    std::printf("%d of %zu expansions wrong\n", failures, count);
    return 1;
  }
  std::printf("loaded %s, %zu expansions as expected\n", argv[1], count);
  return 0;
}
