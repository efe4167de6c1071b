// The Latin-1 edge between 8-bit texts and Qt.
#include "widgets/latin1.h"

#include <gtest/gtest.h>

TEST(Latin1, EveryByteRoundTrips) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  EXPECT_EQ(FromQt(ToQt(all)), all);
  EXPECT_EQ(ToQt("caf\xE9"), QString::fromUtf8("café"));
}

TEST(Latin1, ACharacterOutsideLatin1BecomesOneQuestionMark) {
  EXPECT_EQ(FromQt(QString::fromUtf8("5 €")), "5 ?");
  EXPECT_EQ(FromQt(QString::fromUtf8("a😀b")), "a?b");  // outside the basic plane: one character
}
