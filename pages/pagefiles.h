// The files a write run writes: its own pages, never a file the system keeps
// its data or itself in.
#pragma once

// Refuses a run one of whose pages (followed through links, by any spelling
// of its path) would be written in the place of a calendar's notes, settings
// or recurring entries file or a kept copy of one, a language file, a snippet
// file or a program file, whether that file exists yet or not. Throws
// Exception before any page is written (EInOutError "Invalid filename" for a
// path holding a NUL byte); needs MonthOrder and YearPrefix of the run.
void CheckPageFiles();
