// Memory for expansions in tests, handed out as the bridge hands it: the
// words each request asks for, each a block of its own with no writable
// memory on either side (guarded_words.h), so that a write in front of what
// the core asked for or past it shows: at the write at the block's edge
// flush with a guard page where the host can, else when the TestMemory, and
// the blocks with it, go.
#ifndef QUORVAN_TESTS_TEST_MEMORY_H
#define QUORVAN_TESTS_TEST_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "guarded_words.h"
#include "workspace.h"

namespace quorvan::testing {

class TestMemory {
 public:
  // With `refuse`, every request gets nothing, as from an exhausted heap;
  // `flush`, the edge of each block where a stray write faults at once.
  explicit TestMemory(bool refuse = false, Edge flush = Edge::end)
      : refuse_(refuse), flush_(flush) {}
  TestMemory(const TestMemory&) = delete;
  TestMemory& operator=(const TestMemory&) = delete;

  Memory source() noexcept { return Memory{this, &TestMemory::room}; }
  // The words of each request, in order.
  const std::vector<std::size_t>& requests() const noexcept { return requests_; }
  // The block the first request got, or null.
  const std::uint64_t* first_block() const noexcept {
    return blocks_.empty() ? nullptr : blocks_.front()->data();
  }

 private:
  static std::uint64_t* room(void* context, std::size_t words) {
    TestMemory& memory = *static_cast<TestMemory*>(context);
    memory.requests_.push_back(words);
    if (memory.refuse_) return nullptr;
    memory.blocks_.push_back(
        std::make_unique<GuardedWords>(words, "the memory the core asked for", memory.flush_));
    return memory.blocks_.back()->data();
  }

  bool refuse_;
  Edge flush_;
  std::vector<std::size_t> requests_;
  std::vector<std::unique_ptr<GuardedWords>> blocks_;
};

}  // namespace quorvan::testing

#endif  // QUORVAN_TESTS_TEST_MEMORY_H
