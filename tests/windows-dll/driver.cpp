// Loads a DLL that holds the core, as the compiler loads a proc macro on
// Windows, and expands the literals of expansions.inc (the other hosts'
// table, written by scripts/generate-host-table) through the entry it
// exports.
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
#include "token.h"

namespace {

using quorvan::Token;
using Expand = decltype(&quorvan_expand);

// What the core wrote: the memory it asked for, the array's bytes at its
// start, or the message of a refusal or a stop.
struct Output {
  std::vector<std::uint64_t> memory;
  std::vector<std::uint8_t> bytes;
  std::string message;
};

std::uint64_t* room(void* context, std::size_t words) {
  auto& output = *static_cast<Output*>(context);
  output.memory.assign(words, 0);
  return output.memory.data();
}

struct Case {
  quorvan_macro macro;
  std::string_view literal;
  std::vector<std::uint8_t> bytes;  // empty: `message` is expected instead
  std::string_view message;
};

std::string describe(const Case& c) {
  return std::string(c.macro == QUORVAN_BYTES ? "bytes!(" : "bytesmin!(") + std::string(c.literal) +
         ")";
}

std::string render(const std::vector<std::uint8_t>& bytes) {
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text += (i == 0 ? "" : ", ") + std::to_string(bytes[i]);
  }
  return text + "]";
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
    const Token input[] = {quorvan::make_literal(c.literal, quorvan::Span{1})};
    Output output;
    quorvan_result result{nullptr, 0, 0, 0};
    const std::uint32_t status =
        expand(c.macro, input, 1, false, sizeof(Token), sizeof(quorvan_result),
               quorvan_memory{&output, room}, &result);
    if (result.message_data != nullptr)
      output.message.assign(result.message_data, result.message_size);
    if (status == 0 && result.byte_count <= 8 * output.memory.size()) {
      const auto* start = reinterpret_cast<const std::uint8_t*>(output.memory.data());
      output.bytes.assign(start, start + result.byte_count);
    }
    const std::uint32_t expected_status = c.bytes.empty() ? 1 : 0;  // a refusal, or the bytes
    const bool ok =
        status == expected_status && output.bytes == c.bytes && output.message == c.message;
    if (!ok) {
      ++failures;
      std::printf("FAIL %s: status %u, got %s \"%s\", expected %s \"%s\"\n", describe(c).c_str(),
                  status, render(output.bytes).c_str(), output.message.c_str(),
                  render(c.bytes).c_str(), std::string(c.message).c_str());
    }
  }
  const auto count = sizeof(cases) / sizeof(cases[0]);
  if (failures != 0) {
    std::printf("%d of %zu expansions wrong\n", failures, count);
    return 1;
  }
  std::printf("loaded %s, %zu expansions as expected\n", argv[1], count);
  return 0;
}
