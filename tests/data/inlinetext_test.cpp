// Texts held in their record: a text at any place of a row makes the row
// non-empty, and emptying the row empties every text of it.
#include "data/inlinetext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <TLengthsAt Place>
void EveryPlaceCounts() {
  const TInlineTexts<10, 100, Place> empty;
  for (std::size_t k = 0; k < 10; ++k) {
    TInlineTexts<10, 100, Place> row;
    EXPECT_TRUE(row == empty);
    row[k] = "x";
    EXPECT_FALSE(row == empty) << k;
    row.Clear();
    EXPECT_TRUE(row == empty) << k;
    for (std::string_view text : row) EXPECT_TRUE(text.empty()) << k;
  }
}

TEST(InlineTexts, ATextAtAnyPlaceMakesTheRowNonEmpty) {
  EveryPlaceCounts<TLengthsAt::BeforeTexts>();
  EveryPlaceCounts<TLengthsAt::AfterTexts>();
}

TEST(InlineTexts, TextsAreCutToTheirWidthAndCompareByContent) {
  TInlineTexts<3, 5> a;
  TInlineTexts<3, 5> b;
  a[1] = "abcdefgh";
  EXPECT_EQ(a[1].str(), "abcde");
  b[1] = "abcde";
  EXPECT_TRUE(a == b);
  a[1] = "ab";  // the bytes of the longer text before it must not count
  b[1] = "ab";
  EXPECT_TRUE(a == b);
  b[2] = "z";
  EXPECT_FALSE(a == b);

  // A text read out of a longer buffer shows its own bytes only.
  const std::string buffer = "ab\",\"cdefghijklmnopqrstuvwxyz";
  a[0] = std::string_view(buffer).substr(0, 2);
  EXPECT_EQ(a[0].str(), "ab");
}

}  // namespace
