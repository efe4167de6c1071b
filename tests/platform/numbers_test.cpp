// The whole-number conversion shared by every reader.
#include "platform/numbers.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

// Leading blanks, a sign, "$", "x", "X" or "0x" for hex, and leading zeros are all accepted, up to
// the full 32-bit range.
TEST(StrToInt, AcceptsTheSystemsForms) {
  struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},          {"2001", 2001},     {"  2", 2},           {"+7", 7},
      {"-1", -1},        {"$1F", 31},        {"x10", 16},          {"X10", 16},
      {"0x7fffffff", 2147483647},            {"-2147483648", -2147483648LL},
      {"2147483647", 2147483647},            {"-$10", -16},        {"007", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

TEST(StrToInt, RejectsWithTheConversionMessage) {
  // Trailing blanks and a leading tab are refused though leading spaces pass; "2147483648" and
  // "$80000000" are one past the largest value.
  const char* cases[] = {"", " ", "2 ", "\t2", "+", "-", "$", "0x", "1e3", "2147483648", "-2147483649",
                         "$80000000", "Jul", "1,5", "--1"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    try {
      StrToInt(text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
      // The message quotes the text exactly as given, an empty one as ''.
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}
