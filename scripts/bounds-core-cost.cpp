// The core's own cost for one expansion of a large input: the median time of
// `quorvan::expand` over several runs and the peak of heap bytes the core
// holds at once during one run (counted by replacing operator new here, in
// this driver only). Used by scripts/bounds.
//
//   bounds-core-cost KIND SIZE
//     hex N       bytes!(0x + N hex digits)
//     binary N    bytes!(0b + N binary digits)
//     decimal N   bytesmin!(N decimal digits)
//     tokens N    bytesmin!(5 followed by N identifiers), refused
//     nested N    bytesmin!(5 inside N nested undelimited groups)
//
// Prints one line: KIND SIZE MICROSECONDS PEAK_BYTES OUTPUT_BYTES.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "abi.h"
#include "token.h"

namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

// Each block carries its size in front, so delete can subtract it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* counted_allocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) throw std::bad_alloc();
  std::memcpy(block, &size, sizeof size);
  const std::size_t now = live_bytes.fetch_add(size) + size;
  std::size_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void counted_free(void* p) noexcept {
  if (p == nullptr) return;
  void* block = static_cast<char*>(p) - kHeader;
  std::size_t size;
  std::memcpy(&size, block, sizeof size);
  live_bytes.fetch_sub(size);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return counted_allocate(size); }
void* operator new[](std::size_t size) { return counted_allocate(size); }
void operator delete(void* p) noexcept { counted_free(p); }
void operator delete[](void* p) noexcept { counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_free(p); }

int main(int argc, char** argv) {
  using quorvan::Span;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s hex|binary|decimal|tokens|nested SIZE\n", argv[0]);
    return 2;
  }
  const std::string kind = argv[1];
  const auto size = static_cast<std::size_t>(std::strtoull(argv[2], nullptr, 10));

  // Digits that are not all alike, so no conversion can take a shortcut.
  std::string text;
  std::vector<quorvan::Token> input;
  quorvan_macro macro = QUORVAN_BYTESMIN;
  const auto digits = [&](const char* prefix, const char* alphabet, std::size_t radix) {
    text = prefix;
    for (std::size_t i = 0; i < size; ++i) text.push_back(alphabet[(i * 7 + 3) % radix]);
  };
  if (kind == "hex") {
    macro = QUORVAN_BYTES;
    digits("0x", "0123456789abcdef", 16);
  } else if (kind == "binary") {
    macro = QUORVAN_BYTES;
    digits("0b", "01", 2);
  } else if (kind == "decimal") {
    digits("", "123456789", 9);
  } else if (kind == "tokens" || kind == "nested") {
    text = "5";
  } else {
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    return 2;
  }
  if (kind == "nested") {
    for (std::size_t i = 0; i < size; ++i) {
      input.push_back(quorvan::make_group_open(quorvan::Delimiter::None, Span{1}, Span{2}));
    }
  }
  input.push_back(quorvan::make_literal(text, Span{3}));
  if (kind == "nested") {
    for (std::size_t i = 0; i < size; ++i) input.push_back(quorvan::make_group_close(Span{0}));
  }
  if (kind == "tokens") {
    for (std::size_t i = 0; i < size; ++i) input.push_back(quorvan::make_ident("x", Span{4}));
  }

  constexpr int kRuns = 5;
  std::vector<double> micros;
  std::size_t peak = 0;
  std::size_t output_bytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    const std::size_t before = live_bytes.load();
    peak_bytes.store(before);
    const auto start = std::chrono::steady_clock::now();
    const quorvan::Expansion expansion = quorvan::expand(macro, input, false);
    const auto stop = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    peak = std::max(peak, peak_bytes.load() - before);
    if (expansion.status == quorvan::Status::Stop) {
      std::fprintf(stderr, "expansion stopped: %.*s\n",
                   static_cast<int>(expansion.diagnostic.message.size()),
                   expansion.diagnostic.message.data());
      return 1;
    }
    output_bytes = expansion.bytes.size();
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%s %zu %.1f %zu %zu\n", kind.c_str(), size, micros[kRuns / 2], peak, output_bytes);
  return 0;
}
