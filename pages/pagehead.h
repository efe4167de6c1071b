// The head of a calendar page: everything above the first month table.
#pragma once

#include <cstdint>

// Opens PageFile on PageFileName (created, or emptied) and writes the head of
// the page of Month (not used on the year page) in Year. The file stays open
// for the month tables and the foot. Throws EInOutError.
void WriteHeader(int32_t Month, int32_t Year);
