// The one whole-number conversion every reader uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Leading blanks skipped, an optional "+" or "-", then decimal digits, or
// hexadecimal digits after "$", "x" or "0x" (x in either case), nothing after
// the digits, within signed 32 bits. Throws EConvertError
// "'%s' is not a valid integer value" otherwise, %s being text unchanged.
int32_t StrToInt(std::string_view text);

// Like StrToInt, but false instead of the error.
bool TryStrToInt(std::string_view text, int32_t& value);

// The same rules with decimal digits only: "$3", "x5" and "0x7D2" are errors.
int32_t StrToIntDecimal(std::string_view text);

// Decimal, without leading zeros, a negative number with "-".
std::string IntToStr(int64_t value);
