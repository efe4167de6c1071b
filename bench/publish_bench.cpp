// Publishing a full calendar to the local test FTP server, against the floor
// of that server: curl's command-line tool sending the same fourteen files
// over one active-mode connection.
#include "data/hooks.h"
#include "data/settings.h"
#include "data/state.h"
#include "pages/pagenames.h"
#include "pages/publish.h"
#include "pages/state.h"
#include "pages/writerun.h"
#include "platform/ftp.h"
#include "platform/paths.h"
#include "tests/support/ftpserver.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copied by index into LanguageText.Days, so Sunday at index 0 is the order Days gets.
const char* const DayNamesEnglish[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// A calendar whose every date of 2002 holds ten notes with links, its output
// folder, and the test server with a folder for each client.
class TBenchCalendar {
 public:
  // The process changes into this folder and stays there, so the relative "out/" paths in the curl
  // command below resolve against it.
  TBenchCalendar() {
    std::string pattern = (fs::temp_directory_path() / "quill-publish-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create " + pattern);
    folder_ = pattern + "/";
    fs::current_path(folder_);
    fs::create_directories(folder_ + "calendars");
    fs::create_directories(folder_ + "out");
    fs::create_directories(folder_ + "root/cal");
    fs::create_directories(folder_ + "root/floor");
    std::ofstream(folder_ + "calendars/default calendar.cfg") << "FTPPASSWORD=unused\r\n";
    std::ofstream(folder_ + "calendars/default calendar.rcr");

    // The global state is reset first; the Settings fields below are set after LoadConfig, so the
    // values it loads cannot replace them.
    ResetDataState();
    ResetPagesState();
    ProgramDir = folder_;
    CfgFile = "calendars\\default calendar.cfg";
    NotesFile = "calendars\\default calendar";
    LoadConfig();
    Settings.NOTEPATH = "calendars\\";
    Settings.HTMLPATH = "out\\";
    for (std::size_t i = 0; i < 7; ++i) LanguageText.Days[i] = DayNamesEnglish[i];
    for (std::size_t i = 0; i < 12; ++i) LanguageText.Months[i] = EnglishMonthNames[i];
    DayNames = LanguageText.Days;
    MonthNames = LanguageText.Months;
    Today = {3, 15, 2002};
    FillNotes();

    // The server's root holds cal for the program's own uploads and floor for curl's, so the two
    // clients never write the same files.
    server_ = std::make_unique<TFtpTestServer>(TFtpTestServer::TOptions{.Root = folder_ + "root"});
    if (!server_->Running()) throw std::runtime_error(server_->Error());
    Settings.FTPHOST = "127.0.0.1";
    Settings.FTPPORT = server_->PortText();
    Settings.FTPUSER = server_->Options().User;
    Settings.FTPPASSWORD = server_->Options().Password;
    Settings.FTPREMOTEDIR = "/cal/";
    // Messages go to lastMessage_ rather than to the user, so BM_Publish can compare each one with
    // the success text.
    ShowMessageHook = [this](const std::string& text) { lastMessage_ = text; };
    // The pages are written once here, so BM_UploadOnly and BM_CurlFloor only send files that
    // already exist in out.
    WriteRun();
  }
  // The server is stopped before its root is removed, and the working directory leaves the folder
  // before remove_all runs.
  ~TBenchCalendar() {
    server_.reset();
    std::error_code ec;
    fs::current_path("/", ec);
    fs::remove_all(folder_, ec);
  }

  const std::string& LastMessage() const { return lastMessage_; }
  const TFtpTestServer& Server() const { return *server_; }

  // The fourteen pages in upload order, as names in the output folder.
  std::vector<std::string> PageNames() const {
    // The year page, the current page, then months 1 to 12: 2 + 12 = 14 names.
    std::vector<std::string> names = {YearPageLink(), CurrentPageLink()};
    for (int32_t month = 1; month <= 12; ++month) names.push_back(MonthPageLink(month));
    return names;
  }

 private:
  // 2002 is not a leap year, so the day counts add up to 365, and slots 0 to 364 are filled in
  // date order; later slots are left as they are.
  static void FillNotes() {
    static const int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::size_t slot = 0;
    for (int32_t month = 1; month <= 12; ++month) {
      for (int32_t day = 1; day <= days[month - 1]; ++day) {
        TNoteRecord& r = NoteTable[slot++];
        r.Month = month;
        r.Day = day;
        r.Year = 2002;
        for (std::size_t n = 0; n < r.Notes.size(); ++n) {
          r.Notes[n] = "Note " + std::to_string(n + 1) + " of the day: a line of ordinary length for the page";
          r.NoteURLs[n] = "http://www.example.com/notes/" + std::to_string(month) + "/" + std::to_string(day);
        }
        r.DateURL = "http://www.example.com/day.html";
        r.DateImage = "day.gif";
      }
    }
  }

  std::string folder_;
  std::string lastMessage_;
  std::unique_ptr<TFtpTestServer> server_;
};

// This is built on its first call, whichever benchmark makes it, and lives until the program
// exits.
TBenchCalendar& Calendar() {
  static TBenchCalendar calendar;
  return calendar;
}

// The whole Publish button: write run, connect, fourteen puts, quit.
void BM_Publish(benchmark::State& state) {
  TBenchCalendar& calendar = Calendar();
  const std::string success = "Calendar files sent to " + Settings.FTPHOST;
  for (auto _ : state) {
    PublishRun();
    if (calendar.LastMessage() != success) state.SkipWithError(calendar.LastMessage().c_str());
  }
}
BENCHMARK(BM_Publish)->Unit(benchmark::kMillisecond)->UseRealTime();

// The upload alone, of pages already written.
void BM_UploadOnly(benchmark::State& state) {
  const std::vector<std::string> names = Calendar().PageNames();
  for (auto _ : state) {
    TFtpClient client;
    client.HostName = Settings.FTPHOST;
    client.Port = Settings.FTPPORT;
    client.UserName = Settings.FTPUSER;
    client.PassWord = Settings.FTPPASSWORD;
    bool ok = client.Connect();
    for (const std::string& name : names) {
      client.HostFileName = "/cal/" + name;
      client.LocalFileName = OsPath(Settings.HTMLPATH + name);
      // Put runs before the && so every file is still sent after a failure; ok stays false once
      // any step fails.
      ok = client.Put() && ok;
    }
    ok = client.Quit() && ok;
    if (!ok) state.SkipWithError(client.ErrorText().c_str());
  }
}
BENCHMARK(BM_UploadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: curl's tool, one connection, PORT like ours, the same files.
void BM_CurlFloor(benchmark::State& state) {
  TBenchCalendar& calendar = Calendar();
  std::string files;
  for (const std::string& name : calendar.PageNames()) {
    if (!files.empty()) files += ",";
    files += "out/";
    files += name;
  }
  // --ftp-port - asks for active mode on the control connection's address, and --disable-eprt
  // makes curl send PORT rather than EPRT; -T with braces uploads the comma-separated list, and
  // the trailing slash keeps each file's own name.
  const std::string command = "curl -s -S --ftp-port - --disable-eprt -u '" + Settings.FTPUSER + ":" +
                              Settings.FTPPASSWORD.str() + "' -T '{" + files + "}' ftp://127.0.0.1:" +
                              calendar.Server().PortText() + "/floor/";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
  }
}
// Real time is needed here because the transfer runs in a child process, whose CPU time the
// benchmark thread never sees.
BENCHMARK(BM_CurlFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
