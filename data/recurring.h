// Recurring entries of the calendar in use and their file ("<calendar>.rcr").
#pragma once

#include <array>
#include <string>

inline constexpr int RecurringCount = 499;

// Three texts, stored exactly as typed; only the page writer reads Month and
// Day as numbers.
struct TRecurringEntry {
  std::string Month;
  std::string Day;
  std::string Description;

  bool operator==(const TRecurringEntry&) const = default;
};

using TRecurringEntries = std::array<TRecurringEntry, RecurringCount>;

// NOTEPATH + the calendar in use + ".rcr", as a stored path.
std::string RecurringFileName();
// Empties RecurringEntries and fills it from the calendar's file.
void LoadRecurring();
// Rewrites the calendar's file from RecurringEntries: every entry that has a
// description, in order.
void SaveRecurring();
