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

// Paths take the desktop's file-name encoding (UTF-8 here) both ways, so a
// name reaches the disk byte for byte as typed or chosen.
TEST(Latin1, APathIsShownAsTheDesktopNamesItAndGivenBackByteForByte) {
  const std::string utf8 = "/home/anna/B\xC3\xBC" "cher/\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8";  // Bücher/Книги
  EXPECT_EQ(PathToQt(utf8), QString::fromUtf8("/home/anna/Bücher/Книги"));
  EXPECT_EQ(PathFromQt(PathToQt(utf8)), utf8);
  EXPECT_EQ(PathFromQt(QString::fromUtf8("Old ünï")), "Old \xC3\xBCn\xC3\xAF");
  // In an 8-bit box text a character outside Latin-1 is "?", as everywhere.
  EXPECT_EQ(PathText(utf8), "/home/anna/B\xFC" "cher/?????");
}

// A name stored by an earlier version, in Latin-1, is no UTF-8: it is shown
// as Latin-1, which no name of the desktop's encoding would read back as.
TEST(Latin1, APathThatIsNoNameInTheDesktopsEncodingIsShownAsLatin1) {
  const std::string stored = "C:\\Daten\\B\xFC" "cher\\";
  EXPECT_EQ(PathToQt(stored), QString::fromUtf8("C:\\Daten\\Bücher\\"));
  EXPECT_EQ(PathText(stored), stored);
}
