// The colour setting RRGGBB against the platform value 00BBGGRR.
#include "data/colours.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(HexToColor, SwapsTheOuterPairsAndStopsAtTheFirstNonDigit) {
  const struct {
    const char* text;
    uint32_t expected;
  } cases[] = {
      {"FF0000", 0x0000FF},  // pure red is the lowest byte
      {"0000FF", 0xFF0000},
      {"C0C0C0", 0xC0C0C0},
      {"ffffff", 0xFFFFFF},
      {"12AB9c", 0x9CAB12},
      {"", 0},
      {"12345", 0x53412},     // the short last pair comes first
      {"12G456", 0x56},       // 56G412: the digits before the G
      {"1234567890", 0x563412},  // past the sixth character nothing is taken
      {"G12345", 0x4523},     // 4523G1: the G stands in the last pair
      {"-12345", 0x4523},     // 4523-1: a sign is no digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HexToColor(c.text), c.expected);
  }
}

TEST(ColorToHex, WritesSixUpperCaseDigitsInSettingOrder) {
  const struct {
    uint32_t value;
    const char* expected;
  } cases[] = {
      {0xFF, "FF0000"},
      {0, "000000"},
      {0x123456, "563412"},
      {0xABCDEF, "EFCDAB"},
      {0x1FFFFFF, "FFFFFF"},  // digits beyond the count are dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(ColorToHex(c.value, 16, 6), c.expected);
  }
}

// What a cancelled colour dialog leaves: the setting read and written back.
TEST(ColorToHex, RoundTripGivesTheWellFormedSetting) {
  const struct {
    const char* setting;
    const char* expected;
  } cases[] = {
      {"ffffff", "FFFFFF"}, {"12345", "123405"}, {"12G456", "560000"}, {"", "000000"}, {"C0C0C0", "C0C0C0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(ColorToHex(HexToColor(c.setting), 16, 6), c.expected);
  }
}

TEST(ColorToHex, OtherBasesAndCounts) {
  EXPECT_EQ(ColorToHex(10, 10, 6), "100000");  // 000010 with its pairs swapped
  EXPECT_EQ(ColorToHex(0xAB, 16, 2), "AB");    // no pairs past the count
  EXPECT_EQ(ColorToHex(0xABCD, 16, 4), "CDAB");
}
