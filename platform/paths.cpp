// Stored paths and operating-system paths.
#include "platform/paths.h"

#include "platform/errors.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

std::string OsPath(std::string_view storedPath) {
  // The system would take the path only up to a NUL byte, and so open
  // another file than the one named (a folder setting cut back to a
  // calendar's notes file).
  if (storedPath.find('\0') != std::string_view::npos) throw EInOutError(ioInvalidFilename);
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

std::string ResolvedPath(const std::string& osPath) {
  // The credential store's entries are keyed by this text: it must stay the
  // same for every path a user's entry was kept under.
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(osPath, ec);
  if (ec) path = osPath;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  return ec ? path.lexically_normal().string() : resolved.string();
}

TFileIdentity::TFileIdentity(std::string osPath) : path_(std::move(osPath)) {
  struct stat st;
  exists_ = ::stat(path_.c_str(), &st) == 0;
  if (exists_) {
    device_ = static_cast<uint64_t>(st.st_dev);
    inode_ = static_cast<uint64_t>(st.st_ino);
  }
}

bool TFileIdentity::SameAs(const TFileIdentity& other) const {
  if (exists_ && other.exists_) return device_ == other.device_ && inode_ == other.inode_;
  return Resolved() == other.Resolved();
}

const std::string& TFileIdentity::Resolved() const {
  if (!resolved_) resolved_ = ResolvedPath(path_);
  return *resolved_;
}
