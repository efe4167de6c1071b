// The calendars of a version 3.00 data folder, as the folder lists them.
#pragma once

#include <string>
#include <vector>

// The names of the entries (sub-folders and files) of the folder oldPath, a
// stored path, in the order the file system gives them: hidden entries (a
// leading ".") left out, "." and ".." too. A folder that does not exist or
// cannot be searched gives no names.
std::vector<std::string> OldCalendarNames(const std::string& oldPath);
