// One month as an HTML table: heading, day names, six week rows of date cells.
#pragma once

#include <cstdint>

// Appends the table of Month (1 to 12) in Year to the open PageFile, laid out
// from STARTWEEK. Throws EInOutError, or EConvertError for a recurring entry
// whose month or day is not a whole number.
void WriteMonth(int32_t Month, int32_t Year);

// The write run's month pages and its year page hold the same tables but for
// the heading line, which on the year page has no links. While keep is on,
// each table that a month page writes is kept, and the year page's table of
// the same month and year is written from those bytes instead of being laid
// out again. Only a write run turns it on, for its own length (nothing the
// tables read changes while it runs), and off again before it ends.
void KeepMonthTables(bool keep);
