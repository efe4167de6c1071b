// The two forms of a colour: the setting's text RRGGBB and the platform's
// value 00BBGGRR (red in the lowest byte).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads the pairs of text in the order 5-6, 3-4, 1-2 as one hexadecimal
// number, up to the first character that is no hexadecimal digit (characters
// past the sixth are not taken). Never fails: a text without leading digits
// gives 0.
uint32_t HexToColor(std::string_view text);

// value as digits characters in base (upper-case letters past 9, higher
// digits dropped), then its pairs joined in the order 5-6, 3-4, 1-2.
std::string ColorToHex(uint32_t value, uint32_t base, int digits);
