// Stored paths ("calendars\default calendar") and operating-system paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The platform's folder separator, the one the program appends itself.
inline constexpr char PathDelim = '/';

// Turns a path as the system stores or builds it into an operating-system
// path: each "\" becomes the platform's separator. Every path on its way to
// the system passes here: one that holds a NUL byte throws EInOutError
// "Invalid filename".
std::string OsPath(std::string_view storedPath);

// The working folder, ending with the platform's separator.
std::string WorkingFolder();

// osPath made absolute against the working folder (no folder is resolved).
std::string AbsolutePath(const std::string& osPath);

// osPath made absolute, with every link and "." or ".." of its existing part
// resolved: one file's name however the path was spelled. The one canonical
// path of the system: the key of a loaded file and of a credential store entry.
std::string ResolvedPath(const std::string& osPath);

// A file named by a path, to tell it apart from others: two existing files
// are one when they are one file on disk (device and inode: links and other
// spellings of the path alike); a file not yet written is known by its
// resolved name. The file is looked at once, its name resolved only when a
// comparison needs it, so one file held against many costs one look each.
class TFileIdentity {
 public:
  explicit TFileIdentity(std::string osPath);
  bool SameAs(const TFileIdentity& other) const;

 private:
  const std::string& Resolved() const;
  std::string path_;
  bool exists_ = false;
  uint64_t device_ = 0;
  uint64_t inode_ = 0;
  mutable std::optional<std::string> resolved_;
};
