// Listing of the version 3.00 calendars.
#include "upgrade/oldcalendars.h"

#include "platform/paths.h"

#include <dirent.h>

#include <memory>

std::vector<std::string> OldCalendarNames(const std::string& oldPath) {
  std::vector<std::string> names;
  // Joined as the search pattern is: the folder, a "\" and the entries in it.
  const std::string folder = OsPath(oldPath + "\\");
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;
    names.emplace_back(entry->d_name);
  }
  return names;
}
