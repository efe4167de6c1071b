// Loading a full notes file and one of empty slots, and storing a full one,
// against one plain read and one plain write of the same bytes.
#include "bench/benchsupport.h"
#include "data/notes.h"
#include "data/state.h"
#include "platform/textfile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Two notes files of 1000 lines as Dayquill writes them: one whose texts are
// all full, and one of empty slots.
class TNotesFolder : public bench::TBenchFolder {
 public:
  enum TKind { Full = 0, EmptySlots = 1 };

  TNotesFolder() {
    NotesFile = Path("empty slots");
    NoteTable.fill(TNoteRecord{});
    EmptyRecord(CurrentNote);
    SaveNotes(0, 0, 0);
    bytes_[EmptySlots] = bench::ReadFile(NotesFile);

    NotesFile = Path("calendar");
    for (int n = 0; n < NoteTableSize; ++n) {
      TNoteRecord& record = NoteTable[n];
      record.Month = n % 12 + 1;
      record.Day = n % 28 + 1;
      record.Year = 2000 + n / 336;
      for (int k = 0; k < NotesPerDate; ++k) {
        record.Notes[k] = std::string(100, static_cast<char>('a' + k));
        record.NoteURLs[k] = std::string(100, static_cast<char>('A' + k));
      }
      record.DateURL = std::string(100, 'u');
      record.DateImage = std::string(25, 'p');
    }
    CurrentNote = NoteTable[0];
    SaveNotes(CurrentNote.Month, CurrentNote.Day, CurrentNote.Year);
    bytes_[Full] = bench::ReadFile(NotesFile);
  }

  std::string File(TKind kind) const { return Path(kind == Full ? "calendar" : "empty slots"); }
  const std::string& Bytes(TKind kind) const { return bytes_[kind]; }
  // NotesFile bound to the file of kind; the bytes of one load.
  int64_t Bind(const benchmark::State& state) const {
    const TKind kind = static_cast<TKind>(state.range(0));
    NotesFile = File(kind);
    return static_cast<int64_t>(Bytes(kind).size());
  }

 private:
  std::string bytes_[2];
};

TNotesFolder& NotesFolder() {
  static TNotesFolder folder;
  return folder;
}

// One read of the whole file into buffer, as the floor of a load.
void PlainRead(const std::string& path, std::string& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
  ::close(fd);
  benchmark::ClobberMemory();
}

void BM_LoadNotes(benchmark::State& state) {
  const int64_t bytes = NotesFolder().Bind(state);
  for (auto _ : state) {
    LoadNotes();
    benchmark::DoNotOptimize(NoteTable);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The share of the text reader in a load: every line read as the load reads
// it, nothing parsed.
void BM_ReadLines(benchmark::State& state) {
  const int64_t bytes = NotesFolder().Bind(state);
  std::string_view line;
  for (auto _ : state) {
    TTextReader reader(NotesFile);
    while (reader.ReadLine(line)) benchmark::DoNotOptimize(line.data());
    reader.Close();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// The floor of a load: one read of the whole file into a buffer.
void BM_PlainRead(benchmark::State& state) {
  const int64_t bytes = NotesFolder().Bind(state);
  std::string buffer(static_cast<std::size_t>(bytes), '\0');
  const std::string path = NotesFile;
  for (auto _ : state) PlainRead(path, buffer);
  state.SetBytesProcessed(state.iterations() * bytes);
}

// Both in turns, so that a drift of the machine falls on both alike: the time
// of each (us) and their ratio.
void BM_LoadNotesAgainstPlainRead(benchmark::State& state) {
  const int64_t bytes = NotesFolder().Bind(state);
  std::string buffer(static_cast<std::size_t>(bytes), '\0');
  const std::string path = NotesFile;
  std::chrono::duration<double> load{}, plain{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    LoadNotes();
    benchmark::DoNotOptimize(NoteTable);
    const auto middle = std::chrono::steady_clock::now();
    PlainRead(path, buffer);
    plain += std::chrono::steady_clock::now() - middle;
    load += middle - start;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["load_us"] = load.count() / n * 1e6;
  state.counters["plain_us"] = plain.count() / n * 1e6;
  state.counters["ratio"] = load / plain;
}

void SaveFullTable(benchmark::State& state, bool skipFsync) {
  const TNotesFolder& folder = NotesFolder();
  NotesFile = folder.File(TNotesFolder::Full);
  LoadNotes();
  bench::SkipFsync = skipFsync;
  for (auto _ : state) SaveNotes(CurrentNote.Month, CurrentNote.Day, CurrentNote.Year);
  bench::SkipFsync = false;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes(TNotesFolder::Full).size()));
}

// The store as the user meets it: temporary file, fsync, rename.
void BM_SaveNotes(benchmark::State& state) { SaveFullTable(state, false); }
// The same store without its fsync, to set against the plain write.
void BM_SaveNotesWithoutFsync(benchmark::State& state) { SaveFullTable(state, true); }

// The floor of a store: one write of the same bytes, no fsync.
void BM_PlainWrite(benchmark::State& state) {
  const TNotesFolder& folder = NotesFolder();
  const std::string path = folder.Path("plain");
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bench::WriteAll(fd, folder.Bytes(TNotesFolder::Full), path);
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes(TNotesFolder::Full).size()));
}

// The floor of the safe rewrite: a new file, one write, fsync, rename.
void BM_PlainWriteFsyncRename(benchmark::State& state) {
  const TNotesFolder& folder = NotesFolder();
  const std::string temp = folder.Path("safe.tmp");
  const std::string target = folder.Path("safe");
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bench::WriteAll(fd, folder.Bytes(TNotesFolder::Full), temp);
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes(TNotesFolder::Full).size()));
}

// Argument: 0 the full file, 1 the file of empty slots.
BENCHMARK(BM_LoadNotes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ReadLines)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LoadNotesAgainstPlainRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveNotesWithoutFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveNotes)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
