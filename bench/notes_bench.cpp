// Loading and storing a full notes file, against one plain read and one plain
// write of the same bytes.
#include "bench/benchsupport.h"
#include "data/notes.h"
#include "data/state.h"
#include "platform/textfile.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// The notes file with 1000 lines whose texts are all full.
class TNotesFolder : public bench::TBenchFolder {
 public:
  TNotesFolder() {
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
    bytes_ = bench::ReadFile(NotesFile);
  }

  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

TNotesFolder& NotesFolder() {
  static TNotesFolder folder;
  return folder;
}

void BM_LoadNotes(benchmark::State& state) {
  const TNotesFolder& folder = NotesFolder();
  for (auto _ : state) {
    LoadNotes();
    benchmark::DoNotOptimize(NoteTable);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes().size()));
}

// The share of the text reader in a load: every line read as the load reads
// it, nothing parsed.
void BM_ReadLines(benchmark::State& state) {
  const TNotesFolder& folder = NotesFolder();
  std::string_view line;
  for (auto _ : state) {
    TTextReader reader(NotesFile);
    while (reader.ReadLine(line)) benchmark::DoNotOptimize(line.data());
    reader.Close();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes().size()));
}

// The floor of a load: one read of the whole file into a buffer.
void BM_PlainRead(benchmark::State& state) {
  const TNotesFolder& folder = NotesFolder();
  std::string buffer(folder.Bytes().size(), '\0');
  const std::string path = NotesFile;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    benchmark::DoNotOptimize(::read(fd, buffer.data(), buffer.size()));
    ::close(fd);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes().size()));
}

void SaveFullTable(benchmark::State& state, bool skipFsync) {
  const TNotesFolder& folder = NotesFolder();
  bench::SkipFsync = skipFsync;
  for (auto _ : state) SaveNotes(CurrentNote.Month, CurrentNote.Day, CurrentNote.Year);
  bench::SkipFsync = false;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes().size()));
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
    bench::WriteAll(fd, folder.Bytes(), path);
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes().size()));
}

// The floor of the safe rewrite: a new file, one write, fsync, rename.
void BM_PlainWriteFsyncRename(benchmark::State& state) {
  const TNotesFolder& folder = NotesFolder();
  const std::string temp = folder.Path("safe.tmp");
  const std::string target = folder.Path("safe");
  for (auto _ : state) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bench::WriteAll(fd, folder.Bytes(), temp);
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * folder.Bytes().size()));
}

BENCHMARK(BM_LoadNotes)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ReadLines)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveNotesWithoutFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SaveNotes)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainWriteFsyncRename)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
