// What the file benchmarks share: a folder on the disk, plain reads and
// writes for their floors, and a switch that takes the sync out of a safe
// rewrite. Include it in the one source file of a benchmark program.
#pragma once

#include "data/recurring.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace bench {

// Set by a benchmark that measures a safe rewrite without its fsync.
inline bool SkipFsync = false;

// A fresh folder on the disk (not a RAM file system when /tmp is one), or
// below QUILL_BENCH_DIR; removed with everything in it at the end.
class TBenchFolder {
 public:
  TBenchFolder() {
    const char* base = std::getenv("QUILL_BENCH_DIR");
    std::string pattern = std::string(base != nullptr ? base : "/var/tmp") + "/quill-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    folder_ = pattern + "/";
  }
  ~TBenchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  TBenchFolder(const TBenchFolder&) = delete;
  TBenchFolder& operator=(const TBenchFolder&) = delete;

  // The folder, ending in "/".
  const std::string& Folder() const { return folder_; }
  std::string Path(const std::string& name) const { return folder_ + name; }

 private:
  std::string folder_;
};

// A notes file of usedSlots lines whose 22 texts are all full.
inline std::string FullNotesFile(int usedSlots) {
  std::string notes;
  for (int k = 0; k < usedSlots; ++k) {
    notes += "\"";
    notes += std::to_string(1 + k % 12) + "\",\"" + std::to_string(1 + k % 28) + "\",\"" +
             std::to_string(2000 + k / 336) + "\"";
    for (int f = 0; f < 21; ++f) notes += ",\"" + std::string(100, static_cast<char>('a' + f % 26)) + "\"";
    notes += ",\"" + std::string(25, 'p') + "\"\r\n";
  }
  return notes;
}

// A recurring-entries file of all RecurringCount entries, each with a description.
inline std::string FullRecurringFile() {
  std::string recurring;
  for (int k = 0; k < RecurringCount; ++k) {
    recurring += "\"";
    recurring += std::to_string(k % 12 + 1) + "\",\"" + std::to_string(k % 28 + 1) + "\",\"Recurring entry " +
                 std::to_string(k) + " with a description\"\r\n";
  }
  return recurring;
}

// CPU time of the calling thread, user and system.
inline double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole file with one read.
inline std::string ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) throw std::runtime_error("cannot read " + path);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  const bool whole = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  if (!whole) throw std::runtime_error("short read of " + path);
  return bytes;
}

// bytes on an open file with one write.
inline void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write " + path);
  }
}

// The file created or emptied, then bytes with one write.
inline void WriteFile(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw std::runtime_error("cannot create " + path);
  try {
    WriteAll(fd, bytes, path);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

}  // namespace bench

// The safe rewrite syncs its temporary file before the rename. This fsync
// replaces the C library's for the whole program, so that a benchmark can
// measure the rewrite without the sync.
extern "C" int fsync(int fd) {
  if (bench::SkipFsync) return 0;
  return static_cast<int>(::syscall(SYS_fsync, fd));
}
