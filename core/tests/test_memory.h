// Memory for expansions in tests, handed out as the bridge hands it: the
// words each request asks for, each a block of its own on the heap, filled
// with a pattern so that what the core reads before writing shows, and
// followed by guard words that must be untouched when the TestMemory, and
// the blocks with it, go.
#ifndef QUORVAN_TESTS_TEST_MEMORY_H
#define QUORVAN_TESTS_TEST_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "workspace.h"

namespace quorvan::testing {

// Words after each piece of memory a test hands the core, which must come
// back untouched: anything else there means the core wrote past its room.
inline constexpr std::size_t kGuardWords = 8;
inline constexpr std::uint64_t kGuard = 0x6a09'e667'f3bc'c908u;

inline bool guards_intact(const std::uint64_t* end) noexcept {
  for (std::size_t i = 0; i < kGuardWords; ++i) {
    if (end[i] != kGuard) return false;
  }
  return true;
}

class TestMemory {
 public:
  // With `refuse`, every request gets nothing, as from an exhausted heap.
  explicit TestMemory(bool refuse = false) : refuse_(refuse) {}
  TestMemory(const TestMemory&) = delete;
  TestMemory& operator=(const TestMemory&) = delete;
  ~TestMemory() {
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
      if (!guards_intact(blocks_[b].get() + requests_[b])) {
        std::fprintf(stderr, "the core wrote past the %zu words it asked for\n", requests_[b]);
        std::abort();
      }
    }
  }

  Memory source() noexcept { return Memory{this, &TestMemory::room}; }
  // The words of each request, in order.
  const std::vector<std::size_t>& requests() const noexcept { return requests_; }
  // The block the first request got, or null.
  const std::uint64_t* first_block() const noexcept {
    return blocks_.empty() ? nullptr : blocks_.front().get();
  }

 private:
  static std::uint64_t* room(void* context, std::size_t words) {
    TestMemory& memory = *static_cast<TestMemory*>(context);
    memory.requests_.push_back(words);
    if (memory.refuse_) return nullptr;
    memory.blocks_.emplace_back(new std::uint64_t[words + kGuardWords]);
    std::uint64_t* block = memory.blocks_.back().get();
    for (std::size_t i = 0; i < words; ++i) block[i] = 0xeeee'eeee'eeee'eeeeu;
    for (std::size_t i = 0; i < kGuardWords; ++i) block[words + i] = kGuard;
    return block;
  }

  bool refuse_;
  std::vector<std::size_t> requests_;
  std::vector<std::unique_ptr<std::uint64_t[]>> blocks_;
};

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_TEST_MEMORY_H
