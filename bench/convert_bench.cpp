// Converting a full version 3.00 year (366 records, every text full), against
// one plain read of the year file and one plain write of the same output.
#include "bench/benchsupport.h"
#include "data/state.h"
#include "upgrade/convert.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// The old year and an empty new calendars folder; the output of one
// conversion is kept for the floor.
class TConvertFolder : public bench::TBenchFolder {
 public:
  TConvertFolder() {
    ProgramDir = Folder();
    std::filesystem::create_directories(Path("old/work"));
    std::filesystem::create_directories(Path("new"));
    YearFile = Path("old/work/dayquill.2001");
    bench::WriteFile(YearFile, FullYear());
    Convert();
    Output = bench::ReadFile(NotesFile()) + bench::ReadFile(Path("new/work.cfg")) +
             bench::ReadFile(Path("new/work.rcr"));
  }

  void Convert() const { ConvertYear(Path("old"), Path("new"), "work", 2001); }
  std::string NotesFile() const { return Path("new/work"); }

  std::string YearFile;
  std::string Output;  // notes, settings and recurring files, in a row
};

TConvertFolder& ConvertFolder() {
  static TConvertFolder folder;
  return folder;
}

// freshFolder: each conversion starts in an empty folder; otherwise it
// replaces the settings and recurring files of the conversion before, as the
// second year of a calendar does (its notes file still starts anew).
void ConvertFullYear(benchmark::State& state, bool skipFsync, bool freshFolder) {
  const TConvertFolder& folder = ConvertFolder();
  bench::SkipFsync = skipFsync;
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
  bench::SkipFsync = false;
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
  const TConvertFolder& folder = ConvertFolder();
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
