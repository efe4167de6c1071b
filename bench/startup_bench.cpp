// Dayquill's start-up up to its main window shown, with an empty default
// calendar and with one whose 1000 slots are all used and full.
#include "bench/benchsupport.h"
#include "data/notes.h"
#include "data/state.h"
#include "desktop/formmain.h"
#include "desktop/startup.h"
#include "pages/state.h"
#include "widgets/dialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "startup_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication application(argc, argv);
  return application;
}

// A program folder: the English language file and the default calendar's
// three files, its notes file holding usedSlots lines with every text full.
class TProgramFolder {
 public:
  explicit TProgramFolder(int usedSlots) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quill-startup-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    folder_ = pattern + "/";
    std::filesystem::copy_file(std::string(QUILL_SOURCE_DIR) + "/resources/English.lang", folder_ + "English.lang");
    std::filesystem::create_directory(folder_ + "calendars");
    bench::WriteFile(folder_ + "calendars/default calendar", bench::FullNotesFile(usedSlots));
    bench::WriteFile(folder_ + "calendars/default calendar.rcr", "");
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
  }
  ~TProgramFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::filesystem::path previous_;
};

// One start as DayquillMain makes it, up to the main window shown (windows:
// only the main window) or up to all five windows created.
void Start(benchmark::State& state, bool allWindows) {
  QApplication& application = Application();
  TProgramFolder program(static_cast<int>(state.range(0)));
  ExecutablePath = [&program] { return program.Folder() + "dayquill"; };
  TDialogAnswers answers;
  TDialogScope scope(answers);
  // A first start writes the settings file; every measured start is a later one.
  ProgramDir = program.Folder();
  if (!InitializeMainUnit()) state.SkipWithError("no calendars folder");
  new TFormMain;
  DestroyWindows();
  for (auto _ : state) {
    state.PauseTiming();
    ResetDataState();
    ResetPagesState();
    state.ResumeTiming();

    ProgramDir = program.Folder();
    if (!InitializeMainUnit()) state.SkipWithError("no calendars folder");
    if (allWindows) {
      CreateWindows();
    } else {
      new TFormMain;
    }
    application.processEvents();

    state.PauseTiming();
    if (!answers.Shown.empty()) state.SkipWithError(answers.Shown.front().Text.c_str());
    if (CountUsedSlots() != state.range(0)) state.SkipWithError("notes not loaded");
    DestroyWindows();
    state.ResumeTiming();
  }
}

void BM_StartToMainWindow(benchmark::State& state) { Start(state, false); }
void BM_StartAllWindows(benchmark::State& state) { Start(state, true); }

}  // namespace

BENCHMARK(BM_StartToMainWindow)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartAllWindows)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
