// The external header and footer files, checked before a write run writes.
#pragma once

// With the external files option, refuses a header or footer file that is one
// of the pages the run is about to write (by any name, links included): the
// page would be emptied before its own lines were copied into it, and the
// user's file lost. Throws Exception before any page is written; needs
// MonthOrder and YearPrefix of the run.
void CheckExternalFiles();
