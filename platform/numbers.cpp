// Whole-number conversion with the system's rules and message.
#include "platform/numbers.h"

#include "platform/errors.h"

namespace {

bool ParseWhole(std::string_view text, bool hexAllowed, int32_t& value) {
  // Most texts the files hold are a few plain digits: read at once.
  if (!text.empty() && text.size() <= 9) {
    // Nine digits stay below 10^9, within int32_t, so no limit check is needed here; a sign,
    // blank, prefix or other character sends the text to the full parse below.
    int32_t digits = 0;
    std::size_t k = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) digits = digits * 10 + (text[k] - '0');
    if (k == text.size()) {
      value = digits;
      return true;
    }
  }
  // Only spaces are skipped, and only before the sign; a trailing blank fails as any non-digit
  // does.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  // '$', 'x' or 'X' right after the sign mark hex, as does "0x": "-$1F" gives 1*16+15 = 31,
  // negated to -31.
  if (hexAllowed && i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (hexAllowed && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Empty text, or a sign or prefix with nothing after it, is rejected here.
  if (i >= text.size()) return false;
  // The limit of the magnitude: 2^31 for a negative number, 2^31 - 1 otherwise.
  const int64_t limit = negative ? int64_t{2147483648} : int64_t{2147483647};
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return false;
    }
    magnitude = magnitude * base + digit;
    // Checked after each digit, so the magnitude never nears int64 overflow: "-2147483648" reaches
    // the negative limit exactly and passes, while "2147483648" exceeds 2^31 - 1 and fails.
    if (magnitude > limit) return false;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

[[noreturn]] void RaiseNotInteger(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) { return ParseWhole(text, true, value); }

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!ParseWhole(text, true, value)) RaiseNotInteger(text);
  return value;
}

int32_t StrToIntDecimal(std::string_view text) {
  int32_t value = 0;
  if (!ParseWhole(text, false, value)) RaiseNotInteger(text);
  return value;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }
