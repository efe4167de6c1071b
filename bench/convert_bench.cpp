// Converting a full version 3.00 year (366 records, every text full), against
// one plain read of the year file and one plain write of the same output.
#include "data/state.h"
#include "upgrade/convert.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The settings and recurring files are safe rewrites that sync before their
// rename; one variant measures the conversion without those syncs.
bool SkipFsync = false;

}  // namespace

extern "C" int fsync(int fd) {
  if (SkipFsync) return 0;
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

constexpr int Records = 366;
constexpr std::size_t RecordBytes = 2160;

void PutText(std::string& rec, std::size_t at, std::size_t capacity, char c) {
  rec[at] = static_cast<char>(capacity);
  rec.replace(at + 1, capacity, capacity, c);
}

// The year file, written from its byte layout.
std::string FullYear() {
  std::string bytes;
  for (int i = 0; i < Records; ++i) {
    std::string rec(RecordBytes, '\0');
    const int32_t date[3] = {i / 31 + 1, i % 31 + 1, 2001};
    for (int f = 0; f < 3; ++f) {
      for (int b = 0; b < 4; ++b) rec[4 * f + b] = static_cast<char>((date[f] >> (8 * b)) & 0xFF);
    }
    for (int k = 0; k < 10; ++k) {
      PutText(rec, 12 + 101 * k, 100, static_cast<char>('a' + k));
      PutText(rec, 1022 + 101 * k, 100, static_cast<char>('A' + k));
    }
    PutText(rec, 2032, 100, 'u');
    PutText(rec, 2133, 25, 'p');
    bytes += rec;
  }
  return bytes;
}

std::string ReadFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0) throw std::runtime_error("cannot read " + path);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("short read of " + path);
  }
  ::close(fd);
  return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot write " + path);
  }
  ::close(fd);
}

// A folder on the disk (not a RAM file system when /tmp is one) with the old
// year and an empty new calendars folder; the output of one conversion is
// kept for the floor.
class TConvertFolder {
 public:
  TConvertFolder() {
    const char* base = std::getenv("QUILL_BENCH_DIR");
    std::string pattern = std::string(base != nullptr ? base : "/var/tmp") + "/quill-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    folder_ = pattern + "/";
    ProgramDir = folder_;
    std::filesystem::create_directories(folder_ + "old/work");
    std::filesystem::create_directories(folder_ + "new");
    YearFile = folder_ + "old/work/dayquill.2001";
    WriteFile(YearFile, FullYear());
    Convert();
    Output = ReadFile(NotesFile()) + ReadFile(folder_ + "new/work.cfg") + ReadFile(folder_ + "new/work.rcr");
  }
  ~TConvertFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  void Convert() const { ConvertYear(folder_ + "old", folder_ + "new", "work", 2001); }
  std::string NotesFile() const { return folder_ + "new/work"; }
  std::string Path(const std::string& name) const { return folder_ + name; }

  std::string YearFile;
  std::string Output;  // notes, settings and recurring files, in a row

 private:
  std::string folder_;
};

TConvertFolder& Folder() {
  static TConvertFolder folder;
  return folder;
}

// freshFolder: each conversion starts in an empty folder; otherwise it
// replaces the settings and recurring files of the conversion before, as the
// second year of a calendar does (its notes file still starts anew).
void ConvertFullYear(benchmark::State& state, bool skipFsync, bool freshFolder) {
  const TConvertFolder& folder = Folder();
  SkipFsync = skipFsync;
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(folder.NotesFile().c_str());
    if (freshFolder) {
      ::unlink((folder.NotesFile() + ".cfg").c_str());
      ::unlink((folder.NotesFile() + ".rcr").c_str());
    }
    state.ResumeTiming();
    folder.Convert();
  }
  SkipFsync = false;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Output.size()));
}

// The conversion as the user meets it.
void BM_ConvertYear(benchmark::State& state) { ConvertFullYear(state, false, true); }
// The same without the syncs of the two safe rewrites, to set against the floor.
void BM_ConvertYearWithoutFsync(benchmark::State& state) { ConvertFullYear(state, true, true); }
// Replacing the files of an earlier conversion, without the syncs.
void BM_ConvertYearAgainWithoutFsync(benchmark::State& state) { ConvertFullYear(state, true, false); }

// The floor: one read of the whole year file, one write of all the output.
void BM_PlainReadAndWrite(benchmark::State& state) {
  const TConvertFolder& folder = Folder();
  const std::string target = folder.Path("plain");
  std::string buffer(static_cast<std::size_t>(Records) * RecordBytes, '\0');
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(target.c_str());
    state.ResumeTiming();
    const int in = ::open(folder.YearFile.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(in, buffer.data(), buffer.size()));
    ::close(in);
    benchmark::ClobberMemory();
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    benchmark::DoNotOptimize(::write(out, folder.Output.data(), folder.Output.size()));
    ::close(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Output.size()));
}

BENCHMARK(BM_ConvertYear)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConvertYearWithoutFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ConvertYearAgainWithoutFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainReadAndWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
