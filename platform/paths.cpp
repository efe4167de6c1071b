// Stored paths and operating-system paths.
#include "platform/paths.h"

#include <filesystem>
#include <system_error>

std::string OsPath(std::string_view storedPath) {
  std::string result(storedPath);
  for (char& c : result) {
    if (c == '\\') c = PathDelim;
  }
  return result;
}

std::string WorkingFolder() {
  std::error_code ec;
  std::string folder = std::filesystem::current_path(ec).string();
  if (folder.empty() || folder.back() != PathDelim) folder += PathDelim;
  return folder;
}

std::string AbsolutePath(const std::string& osPath) {
  if (!osPath.empty() && osPath.front() == PathDelim) return osPath;
  return WorkingFolder() + osPath;
}
