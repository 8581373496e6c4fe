// Micro-benchmarks of the core, and its cost on the largest inputs:
// converting digit strings to a value and whole expansions (read, ask for
// memory once, convert, write the bytes), at sizes from 10 to 10^6 digits so
// that growth shows; the two decimal conversions on either side of the
// length where the core switches between them; and inputs that are long in
// other ways (tokens after the literal, nested undelimited groups).
// bench/huge-inputs runs the `expand_` and `refuse_` families for the core's
// time and memory beside the compiler's on the same inputs.
//
// Every expansion gets its memory as the bridge gives it, a fresh block of
// the words it asks for, so its time includes that allocation. The counter
// `asked_per_unit` is the block's size in bytes for each digit, token or
// group of the input.
//
// Each family reports a fitted complexity (`_BigO` and `_RMS` rows): radix
// 2, 8 and 16 should fit O(N); decimal by passes O(N^2) with a small
// constant, by halves about O(N^1.6).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "abi.h"
#include "big_unsigned.h"
#include "expansion.h"
#include "limbs.h"
#include "long_decimal.h"
#include "token.h"
#include "token_builders.h"
#include "view.h"
#include "workspace.h"

namespace quorvan {
// The streaming decimal conversion on its own, which core/big_unsigned.cpp
// defines for its own use and no header declares: the value of decimal
// `digits` into `limbs`, one for each 19 digits or part of them; returns
// its normalised size.
std::size_t decimal_by_passes(TextView digits, Limb* limbs) noexcept;
}  // namespace quorvan

namespace {

const std::vector<std::int64_t> kDigitCounts = {10, 100, 10'000, 100'000, 1'000'000};
const std::vector<std::int64_t> kDecimalCounts = {10, 100, 10'000, 30'000, 100'000, 1'000'000};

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

// A block of the words asked for, from the heap, as the bridge's vector;
// kept until the next expansion, or the end, asks for another.
struct BenchMemory {
  std::uint64_t* block = nullptr;
  std::size_t words = 0;

  ~BenchMemory() { std::free(block); }
  quorvan::Memory source() noexcept { return {this, &BenchMemory::room}; }
  static std::uint64_t* room(void* context, std::size_t words) {
    auto& memory = *static_cast<BenchMemory*>(context);
    std::free(memory.block);
    memory.block = static_cast<std::uint64_t*>(std::malloc(words * sizeof(std::uint64_t)));
    memory.words = words;
    return memory.block;
  }
};

void convert(benchmark::State& state, Radix radix) {
  const std::string digits = random_digits(radix.value, static_cast<std::size_t>(state.range(0)));
  const quorvan::DigitsNeed need = quorvan::digits_need(radix.value, digits.size());
  std::vector<quorvan::Limb> limbs(need.limbs), scratch(need.scratch);
  for (auto _ : state) {
    const quorvan::BigUnsigned value =
        quorvan::from_digits(digits, radix.value, digits.size(), limbs.data(), scratch.data());
    benchmark::DoNotOptimize(value);
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Either decimal conversion at any length, to find where one overtakes
// the other.
void decimal_by_passes(benchmark::State& state) {
  const std::string digits = random_digits(10, static_cast<std::size_t>(state.range(0)));
  std::vector<quorvan::Limb> limbs(quorvan::decimal_chunk_count(digits.size()));
  for (auto _ : state) benchmark::DoNotOptimize(quorvan::decimal_by_passes(digits, limbs.data()));
  state.SetComplexityN(state.range(0));
}

void decimal_by_halves(benchmark::State& state) {
  const std::string digits = random_digits(10, static_cast<std::size_t>(state.range(0)));
  std::vector<quorvan::Limb> limbs(quorvan::decimal_chunk_count(digits.size()));
  std::vector<quorvan::Limb> scratch(quorvan::decimal_by_halves_scratch(digits.size()));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        quorvan::decimal_by_halves(digits, digits.size(), limbs.data(), scratch.data()));
  }
  state.SetComplexityN(state.range(0));
}

// One invocation through the core's C entry, as the bridge makes it; the
// bytes or the message are left in `memory` and the result record.
quorvan::Status expand_once(quorvan_macro macro, quorvan::TokenView input, BenchMemory& memory) {
  quorvan_result result{nullptr, 0, 0, 0};
  const std::uint32_t status =
      quorvan_expand(macro, input.data(), input.size(), false, sizeof(quorvan::Token),
                     sizeof(quorvan_result), memory.source(), &result);
  benchmark::DoNotOptimize(result);
  return static_cast<quorvan::Status>(status);
}

// Expansions of `input`, which has state.range(0) digits, tokens or groups.
void run_expansion(benchmark::State& state, quorvan_macro macro,
                   const std::vector<quorvan::Token>& input, quorvan::Status expected) {
  BenchMemory memory;
  for (auto _ : state) {
    const quorvan::Status status = expand_once(macro, input, memory);
    if (status != expected) state.SkipWithError("unexpected expansion");
  }
  const auto units = static_cast<double>(state.range(0));
  state.counters["asked_per_unit"] = static_cast<double>(8 * memory.words) / units;
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A single literal token whose text is the literal as written.
void expand(benchmark::State& state, quorvan_macro macro, Radix radix) {
  const std::string text =
      radix.prefix + random_digits(radix.value, static_cast<std::size_t>(state.range(0)));
  run_expansion(state, macro, {quorvan::testing::make_literal(text, quorvan::Span{1})},
                quorvan::Status::Bytes);
}

// A literal after N nested undelimited groups, or before N identifiers.
void nested(benchmark::State& state) {
  const auto depth = static_cast<std::size_t>(state.range(0));
  std::vector<quorvan::Token> input;
  for (std::size_t i = 0; i < depth; ++i) {
    input.push_back(quorvan::testing::make_group(quorvan::Delimiter::None, {1}, {2}));
  }
  input.push_back(quorvan::testing::make_literal("5", {3}));
  run_expansion(state, QUORVAN_BYTESMIN, input, quorvan::Status::Bytes);
}

void trailing_tokens(benchmark::State& state) {
  std::vector<quorvan::Token> input = {quorvan::testing::make_literal("5", {3})};
  for (std::int64_t i = 0; i < state.range(0); ++i)
    input.push_back(quorvan::testing::make_ident("x", {4}));
  run_expansion(state, QUORVAN_BYTESMIN, input, quorvan::Status::Refusal);
}

// The literals of the build benchmark: 32-byte hex, and a mix of radixes,
// widths and suffixes, one expansion each per iteration.
void typical(benchmark::State& state, quorvan_macro macro, std::vector<std::string> literals) {
  std::vector<quorvan::Token> inputs;
  for (const auto& text : literals)
    inputs.push_back(quorvan::testing::make_literal(text, quorvan::Span{1}));
  BenchMemory memory;
  for (auto _ : state) {
    for (const auto& input : inputs) {
      benchmark::DoNotOptimize(expand_once(macro, quorvan::TokenView(&input, 1), memory));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs.size()));
}

// QUORVAN_BENCH_ITERATIONS=N runs every benchmark exactly N times, so that a
// run's instruction count (perf stat, callgrind) is comparable between two
// builds.
benchmark::internal::Benchmark* fixed_iterations(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("QUORVAN_BENCH_ITERATIONS")) b->Iterations(std::atoll(n));
  return b;
}

benchmark::internal::Benchmark* sized(benchmark::internal::Benchmark* b,
                                      const std::vector<std::int64_t>& sizes,
                                      benchmark::BigO complexity) {
  for (auto n : sizes) b->Arg(n);
  return fixed_iterations(b)->Complexity(complexity)->Unit(benchmark::kMicrosecond);
}

void register_all() {
  for (const Radix& radix : kRadixes) {
    const bool decimal = radix.value == 10;
    const auto& sizes = decimal ? kDecimalCounts : kDigitCounts;
    const auto complexity = decimal ? benchmark::oAuto : benchmark::oN;
    sized(benchmark::RegisterBenchmark((std::string("convert/") + radix.name).c_str(), convert,
                                       radix),
          sizes, complexity);
    sized(benchmark::RegisterBenchmark((std::string("expand_bytesmin/") + radix.name).c_str(),
                                       expand, QUORVAN_BYTESMIN, radix),
          sizes, complexity);
    sized(benchmark::RegisterBenchmark((std::string("expand_bytes/") + radix.name).c_str(), expand,
                                       QUORVAN_BYTES, radix),
          sizes, complexity);
  }
  // Around the switch between the two, and far beyond it.
  const std::vector<std::int64_t> switch_sizes = {5'000,  10'000, 15'000, 20'000,  25'000,
                                                  30'000, 40'000, 60'000, 100'000, 200'000};
  sized(benchmark::RegisterBenchmark("decimal/by_passes", decimal_by_passes), switch_sizes,
        benchmark::oNSquared);
  sized(benchmark::RegisterBenchmark("decimal/by_halves", decimal_by_halves), switch_sizes,
        benchmark::oAuto);
  sized(benchmark::RegisterBenchmark("expand_nested", nested), {1'000, 10'000, 100'000, 1'000'000},
        benchmark::oN);
  sized(benchmark::RegisterBenchmark("refuse_trailing_tokens", trailing_tokens),
        {1'000, 10'000, 100'000}, benchmark::oN);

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
