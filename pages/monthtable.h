// One month as an HTML table: heading, day names, six week rows of date cells.
#pragma once

#include <cstdint>

// Appends the table of Month (1 to 12) in Year to the open PageFile, laid out
// from STARTWEEK. Throws EInOutError, or EConvertError for a recurring entry
// whose month or day is not a whole number.
void WriteMonth(int32_t Month, int32_t Year);
