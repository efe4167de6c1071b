// Conversion between a colour setting and the platform's colour value.
#include "data/colours.h"

namespace {

// Characters 5-6, 3-4 and 1-2 of text, each pair as far as the text reaches.
std::string SwapOuterPairs(std::string_view text) {
  // pair gives up to two characters starting at at, fewer where the text ends and none past its
  // end; for example "ABCDEF" joins to "EFCDAB" and "ABC" to "CAB".
  auto pair = [&](std::size_t at) { return at < text.size() ? text.substr(at, 2) : std::string_view(); };
  std::string joined;
  joined += pair(4);
  joined += pair(2);
  joined += pair(0);
  return joined;
}

// -1 marks a character that is no hexadecimal digit, which ends HexToColor's reading.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// For example "FF8000" is read as "0080FF", the value 0x0080FF, with red FF in the lowest byte.
uint32_t HexToColor(std::string_view text) {
  uint32_t value = 0;
  for (char c : SwapOuterPairs(text)) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

std::string ColorToHex(uint32_t value, uint32_t base, int digits) {
  if (digits <= 0) return std::string();
  std::string text(static_cast<std::size_t>(digits), '0');
  // Digits are filled from the right, so digits of value that do not fit are dropped; a base of 0
  // or 1 leaves every digit '0'.
  for (int position = digits - 1; position >= 0; --position) {
    const uint32_t digit = base > 1 ? value % base : 0;
    text[static_cast<std::size_t>(position)] =
        static_cast<char>(digit < 10 ? '0' + digit : 'A' + (digit - 10));
    value = base > 1 ? value / base : 0;
  }
  // For example value 0x0080FF, base 16, digits 6 gives "0080FF", joined to "FF8000".
  return SwapOuterPairs(text);
}
