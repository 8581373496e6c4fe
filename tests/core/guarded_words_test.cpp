// The tests' guarded memory itself: one stray byte at either end of a block,
// with either end flush with its guard page, must end the process with a
// report that names the block and the end, at the write where the host has
// guard pages and the end is flush, else when the block goes.
#include "support/guarded_words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace quorvan {
namespace {

using testing::Edge;
using testing::GuardedWords;

std::size_t page_words() {
#ifdef QUORVAN_TESTS_GUARD_PAGE
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 8;
#else
  return 512;
#endif
}

// One byte written at `at` bytes from the block's start, then the block gone.
void write_one_stray_byte(std::size_t words, Edge flush, std::ptrdiff_t at) {
  GuardedWords block(words, "a test block", flush);
  volatile unsigned char* const byte = reinterpret_cast<unsigned char*>(block.data()) + at;
  *byte = 0;
}

TEST(GuardedWords, AStrayByteAtEitherEndIsReportedNamingTheBlock) {
  struct Case {
    Edge flush;
    std::size_t words;
    bool in_front;  // else one byte past the end
    bool faults;    // at the write, where there are guard pages
  };
  const std::size_t page = page_words();
  const Case cases[] = {
      // The flush end faults; the loose end is found when the block goes.
      {Edge::start, 3, true, true},
      {Edge::start, 3, false, false},
      {Edge::end, 3, false, true},
      {Edge::end, 3, true, false},
      // A page of words leaves no slack: the loose end faults too.
      {Edge::end, page, true, true},
      {Edge::start, page, false, true},
      // A word past a page: the slack takes up nearly all of the last.
      {Edge::start, page + 1, false, false},
  };
  for (const Case& c : cases) {
    const std::ptrdiff_t at = c.in_front ? -1 : static_cast<std::ptrdiff_t>(8 * c.words);
    std::string expected = c.in_front ? "a write in front of" : "a write past the end of";
    expected += " a test block .words: " + std::to_string(c.words) + ". ";
#ifdef QUORVAN_TESTS_GUARD_PAGE
    expected += c.faults ? "faulted" : "changed the slack of its last page";
#else
    expected += c.in_front ? "changed the words before it" : "changed the words after it";
#endif
    EXPECT_DEATH(write_one_stray_byte(c.words, c.flush, at), expected)
        << (c.in_front ? "a byte in front of " : "a byte past ") << c.words
        << " words, flush with the " << (c.flush == Edge::end ? "end" : "start");
  }
}

}  // namespace
}  // namespace quorvan
