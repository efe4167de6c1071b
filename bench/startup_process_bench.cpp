// Dayquill's whole start-up as a user meets it, from exec to the first frame
// of its main window once start-up is over, set against a minimal Qt Widgets
// program from exec to its first frame; both then end the normal way. The two
// run in pairs, in turns, on a full calendar (1000 full slots, 499 recurring
// entries); the medians, their ratio and both peak memories are printed. The platform is QT_QPA_PLATFORM's, offscreen when it
// is not set.
//
//   startup_process_bench [--pairs=N]
#include "bench/benchsupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TRun {
  double Seconds = 0;  // from exec to the report of the first frame
  long PeakKb = 0;     // the largest resident set of the process
  int SharedObjects = 0;
};

// Starts program in folder and waits for its end; throws unless it reported
// its first frame and quit.
TRun RunOnce(const std::string& program, const std::string& folder) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(out[1], STDERR_FILENO);  // Qt's notes on the platform, shown on a failure
    ::close(out[0]);
    ::close(out[1]);
    if (::chdir(folder.c_str()) != 0) std::_Exit(126);
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    ::execv(program.c_str(), argv);
    std::_Exit(127);
  }
  ::close(out[1]);
  std::string said;
  std::optional<std::chrono::steady_clock::time_point> firstFrame;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(buffer, static_cast<std::size_t>(n));
    const std::size_t report = said.find("shared-objects ");
    if (!firstFrame && report != std::string::npos && said.find('\n', report) != std::string::npos) {
      firstFrame = std::chrono::steady_clock::now();
    }
  }
  ::close(out[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  TRun run;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !firstFrame) {
    throw std::runtime_error(program + " did not quit after its first frame (status " + std::to_string(status) +
                             "): " + said);
  }
  run.Seconds = std::chrono::duration<double>(*firstFrame - start).count();
  run.PeakKb = usage.ru_maxrss;
  const std::size_t at = said.find("shared-objects ");
  run.SharedObjects = std::atoi(said.c_str() + at + 15);
  return run;
}

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TSeries {
  std::vector<double> Seconds;
  std::vector<long> PeakKb;
  int SharedObjects = 0;
  void Add(const TRun& run) {
    Seconds.push_back(run.Seconds);
    PeakKb.push_back(run.PeakKb);
    SharedObjects = run.SharedObjects;
  }
};

}  // namespace

int main(int argc, char** argv) {
  int pairs = 40;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--pairs=")) pairs = std::max(1, std::atoi(argv[i] + 8));
  }
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  try {
    // Dayquill finds its language file and calendars next to its program file.
    bench::TBenchFolder program;
    const std::string dayquill = program.Path("dayquill");
    std::filesystem::copy_file(QUILL_DAYQUILL_PROBE, dayquill);
    std::filesystem::copy_file(QUILL_SOURCE_DIR "/resources/English.lang", program.Path("English.lang"));
    std::filesystem::create_directory(program.Path("calendars"));
    bench::WriteFile(program.Path("calendars/default calendar"), bench::FullNotesFile(1000));
    bench::WriteFile(program.Path("calendars/default calendar.rcr"), bench::FullRecurringFile());
    const std::string bare = QUILL_BAREQT_PROBE;

    // The first start writes the default settings; then both programs are in the page cache.
    for (int i = 0; i < 3; ++i) {
      RunOnce(dayquill, program.Folder());
      RunOnce(bare, program.Folder());
    }
    TSeries dayquillRuns, bareRuns;
    std::vector<double> ratios;
    for (int i = 0; i < pairs; ++i) {
      // In turns, so that a drift of the machine falls on both alike.
      TRun d, b;
      if (i % 2 == 0) {
        d = RunOnce(dayquill, program.Folder());
        b = RunOnce(bare, program.Folder());
      } else {
        b = RunOnce(bare, program.Folder());
        d = RunOnce(dayquill, program.Folder());
      }
      dayquillRuns.Add(d);
      bareRuns.Add(b);
      ratios.push_back(d.Seconds / b.Seconds);
    }

    const double dayquillSeconds = Median(dayquillRuns.Seconds);
    const double bareSeconds = Median(bareRuns.Seconds);
    // Without a session bus the settings' password lookup finds no Secret Service at once.
    std::printf("Whole-process start-up to the first frame, platform %s, %s, %d pairs (medians)\n",
                std::getenv("QT_QPA_PLATFORM"),
                std::getenv("DBUS_SESSION_BUS_ADDRESS") ? "with a session bus" : "no session bus", pairs);
    std::printf("  %-34s %8.1f ms  peak %6.1f MB  %3d shared objects\n", "Dayquill, full calendar:",
                dayquillSeconds * 1000, Median(dayquillRuns.PeakKb) / 1024.0, dayquillRuns.SharedObjects);
    std::printf("  %-34s %8.1f ms  peak %6.1f MB  %3d shared objects\n", "minimal Qt Widgets program:",
                bareSeconds * 1000, Median(bareRuns.PeakKb) / 1024.0, bareRuns.SharedObjects);
    std::printf("  ratio %.2fx (median of the pairs' ratios %.2fx), peak memory %.2fx\n",
                dayquillSeconds / bareSeconds, Median(ratios),
                static_cast<double>(Median(dayquillRuns.PeakKb)) / static_cast<double>(Median(bareRuns.PeakKb)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup_process_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
