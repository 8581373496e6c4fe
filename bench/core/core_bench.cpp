// Micro-benchmarks of the core: converting digit strings to a value and
// whole expansions (read, convert, write the bytes), at sizes from 10 to
// 10^6 digits so that growth shows.
//
// Each family reports a fitted complexity (`_BigO` and `_RMS` rows): radix
// 2, 8 and 16 should fit O(N); decimal converts 19 digits per multiply-add
// pass over the value, so it fits O(N^2) with a small constant.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "abi.h"
#include "big_unsigned.h"
#include "token.h"

namespace {

using quorvan::BigUnsigned;

// 10^5 is there for the huge-literal build benchmark, which compares these
// timings with whole compiles.
const std::vector<std::int64_t> kDigitCounts = {10, 100, 10'000, 100'000, 1'000'000};

struct Radix {
  const char* name;
  unsigned value;
  const char* prefix;
};
constexpr Radix kRadixes[] = {
    {"bin", 2, "0b"}, {"oct", 8, "0o"}, {"dec", 10, ""}, {"hex", 16, "0x"}};

// `count` random digits of `radix`, the first one non-zero so the value has
// the full size. Fixed seed: every run converts the same text.
std::string random_digits(unsigned radix, std::size_t count) {
  static const char kAlphabet[] = "0123456789abcdef";
  std::mt19937_64 rng(count * 31 + radix);
  std::string digits(count, '0');
  for (auto& c : digits) c = kAlphabet[rng() % radix];
  if (digits[0] == '0') digits[0] = '1';
  return digits;
}

void convert(benchmark::State& state, Radix radix) {
  const std::string digits = random_digits(radix.value, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto value = BigUnsigned::from_digits(digits, radix.value);
    benchmark::DoNotOptimize(value);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One invocation through the core's entry, as the bridge makes it: a single
// literal token whose text is the literal as written.
void expand(benchmark::State& state, quorvan_macro macro, Radix radix) {
  const std::string text =
      radix.prefix + random_digits(radix.value, static_cast<std::size_t>(state.range(0)));
  const quorvan::Token input[] = {quorvan::make_literal(text, quorvan::Span{1})};
  for (auto _ : state) {
    quorvan::Expansion out = quorvan::expand(macro, quorvan::TokenView(input, 1), false);
    if (out.status != quorvan::Status::Bytes || out.bytes.empty())
      state.SkipWithError("expansion failed");
    benchmark::DoNotOptimize(out);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The literals of the build benchmark: 32-byte hex, and a mix of radixes,
// widths and suffixes, one expansion each per iteration.
void typical(benchmark::State& state, quorvan_macro macro, std::vector<std::string> literals) {
  std::vector<quorvan::Token> inputs;
  for (const auto& text : literals) inputs.push_back(quorvan::make_literal(text, quorvan::Span{1}));
  for (auto _ : state) {
    for (const auto& input : inputs) {
      quorvan::Expansion out = quorvan::expand(macro, quorvan::TokenView(&input, 1), false);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}

// QUORVAN_BENCH_ITERATIONS=N runs every benchmark exactly N times, so that a
// run's instruction count (perf stat) is comparable between two builds.
benchmark::internal::Benchmark* fixed_iterations(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("QUORVAN_BENCH_ITERATIONS")) b->Iterations(std::atoll(n));
  return b;
}

void register_all() {
  for (const Radix& radix : kRadixes) {
    auto* b = fixed_iterations(benchmark::RegisterBenchmark(
        (std::string("convert/") + radix.name).c_str(), convert, radix));
    for (auto n : kDigitCounts) b->Arg(n);
    b->Complexity(radix.value == 10 ? benchmark::oNSquared : benchmark::oN)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Radix& radix : kRadixes) {
    auto* b = fixed_iterations(benchmark::RegisterBenchmark(
        (std::string("expand_bytesmin/") + radix.name).c_str(), expand, QUORVAN_BYTESMIN, radix));
    for (auto n : kDigitCounts) b->Arg(n);
    b->Complexity(radix.value == 10 ? benchmark::oNSquared : benchmark::oN)
        ->Unit(benchmark::kMicrosecond);
  }
  for (const Radix& radix : kRadixes) {
    auto* b = fixed_iterations(benchmark::RegisterBenchmark(
        (std::string("expand_bytes/") + radix.name).c_str(), expand, QUORVAN_BYTES, radix));
    for (auto n : kDigitCounts) b->Arg(n);
    b->Complexity(radix.value == 10 ? benchmark::oNSquared : benchmark::oN)
        ->Unit(benchmark::kMicrosecond);
  }
  const std::string hex32 = "0x00000000884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
  fixed_iterations(benchmark::RegisterBenchmark("typical/bytes_hex32", typical, QUORVAN_BYTES,
                                                std::vector<std::string>{hex32}));
  fixed_iterations(benchmark::RegisterBenchmark(
      "typical/bytes_mix", typical, QUORVAN_BYTES,
      std::vector<std::string>{hex32, "0x0001", "0b1010_0101u8", "0o777", "65535u16",
                               "18446744073709551616", "0xdead_beef_u32",
                               "340282366920938463463374607431768211455"}));
  fixed_iterations(benchmark::RegisterBenchmark("typical/bytesmin_hex32", typical, QUORVAN_BYTESMIN,
                                                std::vector<std::string>{hex32}));
}

}  // namespace

int main(int argc, char** argv) {
  register_all();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
