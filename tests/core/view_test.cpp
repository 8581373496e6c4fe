// The core's text view: what std::string_view gave the core, and
// conversions from the standard containers that tests and the fuzz targets
// pass in.
#include "view.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "support/printing.h"

namespace quorvan {
namespace {

TEST(TextView, SlicesAndComparesLikeAStringView) {
  constexpr TextView text = "0x_ff";
  static_assert(text.size() == 5 && text.substr(2) == "_ff", "usable in constant expressions");
  struct Case {
    std::size_t pos, count;
    std::string_view expected;
  };
  // position | count | slice
  const Case cases[] = {{0, TextView::npos, "0x_ff"},
                        {2, TextView::npos, "_ff"},
                        {2, 1, "_"},
                        {5, TextView::npos, ""},
                        {9, 3, ""},
                        {4, 100, "f"}};
  for (const Case& c : cases) {
    EXPECT_EQ(text.substr(c.pos, c.count), c.expected) << c.pos << ", " << c.count;
  }
  EXPECT_EQ(text.substr(9).data(), text.data() + 5);  // clamped to the end, as a view

  TextView rest = text;
  rest.remove_prefix(2);
  EXPECT_EQ(rest, "_ff");
  EXPECT_NE(rest, "_fe");
  EXPECT_NE(rest, "xff");
  EXPECT_NE(rest, "_f");
  EXPECT_EQ(TextView(), "");
  const std::string embedded("a\0b", 3);
  EXPECT_EQ(TextView(embedded).size(), 3u);
  EXPECT_NE(TextView(embedded), "a");
}

TEST(View, ConvertsFromContainersWithDataAndSize) {
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  const View<std::uint8_t> view = bytes;
  EXPECT_EQ(view.data(), bytes.data());
  EXPECT_EQ(view.size(), 3u);
  EXPECT_EQ(view.back(), 3);
  EXPECT_TRUE(View<std::uint8_t>().empty());
  static_assert(!std::is_convertible_v<std::vector<int>, View<std::uint8_t>>,
                "elements of another type do not convert");
  static_assert(!std::is_convertible_v<int, TextView>, "nor does anything without data()");
}

}  // namespace
}  // namespace quorvan
