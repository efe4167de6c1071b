// A write run of a full calendar, against writing the same fourteen files'
// bytes with one plain write each.
#include "bench/benchsupport.h"
#include "data/hooks.h"
#include "data/settings.h"
#include "data/state.h"
#include "pages/monthgrid.h"
#include "pages/state.h"
#include "pages/writerun.h"
#include "platform/textfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

// A calendar whose 1000 slots are all used, on dates of the run's twelve
// months, with all ten notes filled, and 499 recurring entries.
class TFullCalendar : public bench::TBenchFolder {
 public:
  TFullCalendar() {
    const std::string& folder = Folder();
    std::filesystem::create_directories(folder + "calendars");
    std::filesystem::create_directories(folder + "out");
    WriteWholeFile(folder + "calendars/bench.cfg", "FTPPASSWORD=unused\r\n");
    CfgFile = folder + "calendars/bench.cfg";
    LoadConfig();
    Settings.NOTEPATH = folder + "calendars/";
    Settings.HTMLPATH = folder + "out/";
    CalendarNameHook = [] { return std::string("bench"); };

    for (std::size_t i = 0; i < 7; ++i) LanguageText.Days[i] = "Day" + std::to_string(i);
    for (std::size_t i = 0; i < 12; ++i) LanguageText.Months[i] = EnglishMonthNames[i];
    DayNames = LanguageText.Days;
    MonthNames = LanguageText.Months;
    Today = {3, 15, 2002};
    NowHook = [] { return TDateTime{2002, 3, 15, 14, 5, 9}; };

    for (int n = 0; n < NoteTableSize; ++n) {
      TNoteRecord& record = NoteTable[static_cast<std::size_t>(n)];
      record.Month = n % 12 + 1;
      record.Day = (n / 12) % DaysInMonth(record.Month, 2002) + 1;
      record.Year = 2002;
      for (std::size_t k = 0; k < NotesPerDate; ++k) {
        record.Notes[k] = "Note " + std::to_string(k + 1) + " of slot " + std::to_string(n) + " with some words";
        record.NoteURLs[k] = "http://www.example.org/notes/" + std::to_string(n) + "/" + std::to_string(k);
      }
      record.DateURL = "http://www.example.org/dates/" + std::to_string(n);
      record.DateImage = "picture" + std::to_string(n) + ".gif";
    }
    WriteWholeFile(folder + "calendars/bench.rcr", bench::FullRecurringFile());
  }
  const std::string& Output() const { return Settings.HTMLPATH.str(); }
};

void BM_WriteRun(benchmark::State& state) {
  TFullCalendar calendar;
  for (auto _ : state) WriteRun();
  std::size_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(calendar.Output())) bytes += entry.file_size();
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The fourteen files of one run, path and bytes.
std::map<std::string, std::string> PagesOfOneRun(const TFullCalendar& calendar) {
  WriteRun();
  std::map<std::string, std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(calendar.Output())) {
    pages[entry.path().string()] = bench::ReadFile(entry.path().string());
  }
  return pages;
}

// The floor: the fourteen files of one run written with one plain write each.
void WritePlain(const std::map<std::string, std::string>& pages) {
  for (const auto& [path, bytes] : pages) bench::WriteFile(path, bytes);
}

void BM_PlainWritesOfTheSamePages(benchmark::State& state) {
  TFullCalendar calendar;
  const auto pages = PagesOfOneRun(calendar);
  for (auto _ : state) WritePlain(pages);
}

// Both in turns, so that a drift of the machine falls on both alike: the CPU
// time of each (ms) and their ratio.
void BM_WriteRunAgainstPlainWrites(benchmark::State& state) {
  TFullCalendar calendar;
  const auto pages = PagesOfOneRun(calendar);
  double run = 0;
  double plain = 0;
  for (auto _ : state) {
    const double start = bench::ThreadCpuSeconds();
    WriteRun();
    const double middle = bench::ThreadCpuSeconds();
    WritePlain(pages);
    plain += bench::ThreadCpuSeconds() - middle;
    run += middle - start;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["run_ms"] = run / n * 1000;
  state.counters["plain_ms"] = plain / n * 1000;
  state.counters["ratio"] = run / plain;
}

BENCHMARK(BM_WriteRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWritesOfTheSamePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRunAgainstPlainWrites)->Unit(benchmark::kMillisecond);

}  // namespace
