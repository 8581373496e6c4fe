// The core's owning array: contents survive growth and moves, and what it
// adds is zero.
#include "buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "printing.h"

namespace quorvan {
namespace {

using testing::to_vector;

TEST(Buffer, KeepsItsContentsAcrossGrowth) {
  Buffer<std::uint64_t> buffer;
  std::vector<std::uint64_t> expected;
  for (std::uint64_t i = 0; i < 1000; ++i) {
    if (i >= 4 && (i & (i - 1)) == 0) {
      // Full at every power of two: the element pushed lives in the
      // storage that the push replaces.
      expected.push_back(expected[0]);
      buffer.push_back(buffer[0]);
    } else {
      expected.push_back(i * 0x9e3779b97f4a7c15u);
      buffer.push_back(i * 0x9e3779b97f4a7c15u);
    }
  }
  EXPECT_EQ(to_vector(buffer), expected);

  buffer.grow_to(1010);
  expected.resize(1010, 0);
  EXPECT_EQ(to_vector(buffer), expected);
  buffer.grow_to(5);  // never shrinks
  EXPECT_EQ(buffer.size(), 1010u);
  buffer.pop_back();
  expected.pop_back();
  EXPECT_EQ(to_vector(buffer), expected);
}

TEST(Buffer, MovesAndCopiesOnlyWhenAsked) {
  const std::uint8_t bytes[] = {1, 2, 3};
  Buffer<std::uint8_t> copy(View<std::uint8_t>(bytes, 3));
  EXPECT_EQ(to_vector(copy), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(to_vector(Buffer<std::uint8_t>(4)), (std::vector<std::uint8_t>(4, 0)));
  EXPECT_EQ(to_vector(Buffer<std::uint8_t>(2, 9)), (std::vector<std::uint8_t>{9, 9}));

  Buffer<std::uint8_t> moved(std::move(copy));
  EXPECT_TRUE(copy.empty());
  EXPECT_EQ(copy.data(), nullptr);
  EXPECT_EQ(to_vector(moved), (std::vector<std::uint8_t>{1, 2, 3}));
  Buffer<std::uint8_t> assigned(1, 7);
  assigned = std::move(moved);
  EXPECT_EQ(to_vector(assigned), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_TRUE(moved.empty());
}

}  // namespace
}  // namespace quorvan
