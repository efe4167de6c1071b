// A text of a fixed maximum length: cut to its width and emptied.
#include "data/fixedtext.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(FixedText, TextsAreCutToTheirWidthAndEmptied) {
  const std::string buffer = "ab\",\"cdefghijklmnopqrstuvwxyz";
  TFixedText<5> cut;
  cut = std::string_view(buffer).substr(5, 8);
  EXPECT_EQ(cut.str(), "cdefg");
  cut = std::string_view(buffer).substr(5, 0);
  EXPECT_TRUE(cut.empty());
  cut = std::string_view(buffer).substr(buffer.size() - 2);
  EXPECT_EQ(cut.str(), "yz");

  TFixedText<4> single;
  single = "longer";
  EXPECT_EQ(single.str(), "long");
  single.Clear();
  EXPECT_TRUE(single.empty());
  EXPECT_TRUE(single == std::string_view());
}

}  // namespace
