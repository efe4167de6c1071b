// Publishing against a real FTP server on 127.0.0.1: the fourteen pages of a
// fresh write run, their names and order, and every way a publish can fail.
#include "pages/publish.h"

#include "data/state.h"
#include "pages/writerun.h"
#include "platform/errors.h"
#include "platform/ftp.h"
#include "tests/pages/pagetest.h"
#include "tests/support/ftpserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;

namespace {

// These names stand in for the language's month names, so the LanguageNames case can be told apart
// from the English names.
const std::array<const char*, 12> GermanMonths = {"Januar", "Februar", "M\xe4rz",     "April",   "Mai",      "Juni",
                                                  "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

class PublishTest : public PageTest {
 protected:
  // The server serves root, and root/cal must exist for the default /cal/ remote folder. The hook
  // records whether a publish is still running at each call, so {false, true} means one call
  // during the run and one after it.
  void SetUp() override {
    PageTest::SetUp();
    fs::create_directories(Path("root/cal"));
    StartServer(TFtpTestServer::TOptions{.Root = Path("root")});
    Settings.FTPHOST = "127.0.0.1";
    Settings.FTPUSER = server_->Options().User;
    Settings.FTPPASSWORD = server_->Options().Password;
    Settings.FTPREMOTEDIR = "/cal/";
    PublishingHook = [this] { ExitStates.push_back(!PublishRunning()); };
  }
  void TearDown() override {
    // Both hooks are global, and PublishingHook captures this fixture, so they are cleared before
    // the server and the fixture go.
    PublishingHook = nullptr;
    FtpPumpHook = nullptr;
    server_.reset();
    PageTest::TearDown();
  }

  void StartServer(const TFtpTestServer::TOptions& options) {
    // The old server is stopped before a new one starts. FTPPORT follows whichever server is
    // running, so Settings.FTPPORT has to be set again after every restart.
    server_.reset();
    server_ = std::make_unique<TFtpTestServer>(options);
    ASSERT_TRUE(server_->Running()) << server_->Error();
    Settings.FTPPORT = server_->PortText();
  }
  TFtpTestServer& Server() { return *server_; }

  // Publish runs with the fixture's client, so a test can set its Timeout and check Connected
  // afterwards. Took is later compared with the 4 s bound.
  void Publish() {
    const auto start = std::chrono::steady_clock::now();
    PublishRun(client);
    Took = std::chrono::steady_clock::now() - start;
  }

  // The one box of a failed publish: the step, the host, no success.
  void ExpectFailureNamed(const std::string& step) {
    ASSERT_EQ(Messages.size(), 1u);
    // rfind at position 0 only matches a prefix, so the message must begin with the host and the
    // step; whatever follows the step, such as the server's reply, is not checked.
    EXPECT_EQ(Messages[0].rfind("Publishing to 127.0.0.1 failed when " + step, 0), 0u) << Messages[0];
    EXPECT_EQ(Messages[0].find(Settings.FTPPASSWORD), std::string::npos) << Messages[0];
    EXPECT_EQ(ExitStates, (std::vector<bool>{false, true}));
  }

  TFtpClient client;
  std::vector<bool> ExitStates;
  std::chrono::steady_clock::duration Took{};

 private:
  std::unique_ptr<TFtpTestServer> server_;
};

struct TNamingCase {
  const char* name;
  uint8_t htmlFileName;
  const char* extension;
  bool addYear;
  // uploaded lists the remote paths in the order their STOR commands are expected.
  std::vector<std::string> uploaded;  // remote names in order
};

// Names builds the fourteen expected paths: year page, current page, then January to December. The
// prefix is not put on the current page. For example ("/cal/", "2002", ".htm", English) gives
// /cal/2002calendar.htm, /cal/current.htm, /cal/2002January.htm and so on.
std::vector<std::string> Names(const std::string& folder, const std::string& prefix, const std::string& extension,
                               const std::function<std::string(int)>& month) {
  std::vector<std::string> names = {folder + prefix + "calendar" + extension, folder + "current" + extension};
  for (int k = 1; k <= 12; ++k) names.push_back(folder + prefix + month(k) + extension);
  return names;
}

class PublishNaming : public PublishTest, public ::testing::WithParamInterface<TNamingCase> {};

TEST_P(PublishNaming, SendsTheFourteenPagesInCalendarOrder) {
  const TNamingCase& c = GetParam();
  for (std::size_t i = 0; i < 12; ++i) LanguageText.Months[i] = GermanMonths[i];
  MonthNames = LanguageText.Months;
  Settings.HTMLFILENAME = c.htmlFileName;
  Settings.FILEEXTENSION = c.extension;
  Settings.ADDYEAR = c.addYear;
  Settings.STARTYEAR = 1;  // March 2002 to February 2003: upload order is not writing order

  Publish();

  EXPECT_EQ(Messages, std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  EXPECT_EQ(ExitStates, (std::vector<bool>{false, true}));
  std::vector<std::string> stored;
  for (const std::string& name : c.uploaded) stored.push_back("STOR " + name);
  // The STOR list is compared in order, so it checks both which pages went up and that they went
  // in calendar order, not writing order.
  EXPECT_EQ(Server().Commands("STOR"), stored);
  for (const std::string& name : c.uploaded) {
    SCOPED_TRACE(name);
    // Each remote file must match its local page in out byte for byte.
    const std::string local = fs::path(name).filename().string();
    ASSERT_TRUE(fs::exists(Path("out/" + local)));
    EXPECT_EQ(ReadBytes(Path("root" + name)), ReadBytes(Path("out/" + local)));
  }
  EXPECT_EQ(Server().Sessions(), 1);
  // There is one PORT per file and no passive command, so every transfer uses an active data
  // connection inside the one session.
  EXPECT_EQ(Server().Commands("PORT").size(), 14u);
  EXPECT_EQ(Server().Commands("TYPE"), std::vector<std::string>{"TYPE I"});
  for (const char* never : {"CWD", "PASV", "EPSV", "EPRT"}) EXPECT_TRUE(Server().Commands(never).empty()) << never;
  EXPECT_EQ(Server().Commands("QUIT").size(), 1u);
}

// HTMLFILENAME 0 uses the language's month names. 1 uses English names and adds the year prefix to
// the year and month pages. 2 uses the numbers 1 to 12.
INSTANTIATE_TEST_SUITE_P(
    Names, PublishNaming,
    ::testing::Values(
        TNamingCase{"LanguageNames", 0, ".html", false,
                    Names("/cal/", "", ".html", [](int k) { return GermanMonths[static_cast<std::size_t>(k - 1)]; })},
        TNamingCase{"EnglishNamesWithYear", 1, ".htm", true,
                    Names("/cal/", "2002", ".htm",
                          [](int k) { return std::string(EnglishMonthNames[static_cast<std::size_t>(k - 1)]); })},
        TNamingCase{"Numbers", 2, ".htm", false, Names("/cal/", "", ".htm", [](int k) { return std::to_string(k); })}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PublishTest, RootFolderOfTheServer) {
  // With the remote folder "/", pages are stored directly under the server root.
  Settings.FTPREMOTEDIR = "/";
  Publish();
  EXPECT_EQ(Messages, std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  EXPECT_EQ(Server().Commands("STOR"), [] {
    std::vector<std::string> stored;
    for (const std::string& name : Names("/", "", ".html", [](int k) {
           return std::string(EnglishMonthNames[static_cast<std::size_t>(k - 1)]);
         })) {
      stored.push_back("STOR " + name);
    }
    return stored;
  }());
  EXPECT_EQ(ReadBytes(Path("root/current.html")), ReadBytes(Path("out/current.html")));
}

TEST_F(PublishTest, OnlyYearAndCurrentPageWithoutMonthNames) {
  // With HTMLFILENAME 3 no month pages are sent, only the year page and the current page.
  Settings.HTMLFILENAME = 3;
  Publish();
  EXPECT_EQ(Messages, std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  EXPECT_EQ(Server().Commands("STOR"), (std::vector<std::string>{"STOR /cal/calendar.html", "STOR /cal/current.html"}));
}

// Every one of the fourteen STORs is tried even though each gets 550. The message names the first
// failure, and the session still ends with one QUIT.
TEST_F(PublishTest, MissingRemoteFolderFailsEveryPut) {
  Settings.FTPREMOTEDIR = "/nowhere/";
  Publish();
  ExpectFailureNamed("sending /nowhere/calendar.html: 550 ");
  EXPECT_EQ(Server().Commands("STOR").size(), 14u);
  EXPECT_EQ(Server().Sessions(), 1);
  EXPECT_EQ(Server().Commands("QUIT").size(), 1u);
}

TEST_F(PublishTest, FailuresNameTheirStep) {
  struct {
    const char* name;
    std::function<void()> arrange;
    std::string step;
  } cases[] = {
      {"login refused", [&] { Settings.FTPPASSWORD = "not-the-password"; }, "connecting: 530 "},
      {"connection refused", [&] { Settings.FTPPORT = std::to_string(UnusedPort()); }, "connecting: "},
      {"local page missing",
       // Gone after the write run, while the client connects.
       [&] { FtpPumpHook = [&] { fs::remove(Path("out/current.html")); }; },
       "sending /cal/current.html: Cannot open file out/current.html"},
      {"server that says nothing",
       [&] {
         // A silent server never answers, so only the 1 s timeout makes the connect fail within
         // the 4 s bound.
         StartServer(TFtpTestServer::TOptions{.Root = "", .User = "", .Password = "", .Silent = true});
         client.Timeout = 1;
       },
       "connecting: "},
  };
  // Each case gets a fresh server, the right password and a 15 s timeout, so only the change its
  // arrange step makes differs. FtpPumpHook is cleared after every run, so the page removal
  // happens in one case only.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Messages.clear();
    ExitStates.clear();
    client.Timeout = 15;
    StartServer(TFtpTestServer::TOptions{.Root = Path("root")});
    Settings.FTPPASSWORD = Server().Options().Password;
    c.arrange();
    Publish();
    FtpPumpHook = nullptr;
    ExpectFailureNamed(c.step);
    EXPECT_LT(Took, std::chrono::seconds(4));
    EXPECT_FALSE(client.Connected());
  }
  // Every other page still went up when one was missing.
  EXPECT_TRUE(fs::exists(Path("root/cal/December.html")));
}

TEST_F(PublishTest, IncompleteSettingsWriteAndSendNothing) {
  using TField = TFixedText<128>;
  struct {
    const char* key;
    std::function<void()> clear;
  } cases[] = {
      {"FTPHOST", [] { Settings.FTPHOST = TField(); }},
      {"FTPPORT", [] { Settings.FTPPORT = ""; }},
      {"FTPUSER", [] { Settings.FTPUSER = TField(); }},
      {"FTPPASSWORD", [] { Settings.FTPPASSWORD = TField(); }},
      {"FTPREMOTEDIR", [] { Settings.FTPREMOTEDIR = TField(); }},
  };
  // Each case starts from the complete settings, so exactly one FTP field is empty. That alone
  // must stop the publish before any page is written or any session opens.
  const TCalendarSettings complete = Settings;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Settings = complete;
    Messages.clear();
    ExitStates.clear();
    c.clear();
    Publish();
    EXPECT_EQ(Messages, std::vector<std::string>{"FTP settings are not complete"});
    EXPECT_EQ(ExitStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(fs::is_empty(Path("out")));
  }
  EXPECT_EQ(Server().Sessions(), 0);
}

TEST_F(PublishTest, FailedWriteRunEndsBeforeConnecting) {
  // With a missing output folder the write run throws out of PublishRun. The message box is never
  // shown, the hook still sees the run end, and no connection is made.
  Settings.HTMLPATH = "missing\\";
  try {
    Publish();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Invalid filename");
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(ExitStates, (std::vector<bool>{false, true}));
  EXPECT_EQ(Server().Sessions(), 0);
}

TEST_F(PublishTest, PressedAgainWhileUploadingDoesNothing) {
  int presses = 0;
  // On the first pump, while the upload waits, the publish is started again. The nested call must
  // leave one session, one message and fourteen STORs.
  FtpPumpHook = [&] {
    if (presses++ == 0) PublishRun();
  };
  Publish();
  EXPECT_GT(presses, 0);
  EXPECT_EQ(Messages, std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  EXPECT_EQ(ExitStates, (std::vector<bool>{false, true}));
  EXPECT_EQ(Server().Sessions(), 1);
  EXPECT_EQ(Server().Commands("STOR").size(), 14u);
}

// The client lets other commands run while it waits: a calendar switch then
// must not send the rest of the run's pages elsewhere or under other names.
TEST_F(PublishTest, SettingsChangedWhileWaitingDoNotRedirectTheUpload) {
  // The hook changes host, folder, naming, extension and a month name while the client waits. The
  // expected STORs still use English .html names under /cal/ on 127.0.0.1.
  FtpPumpHook = [] {
    Settings.FTPHOST = "other.example";
    Settings.FTPREMOTEDIR = "/other/";
    Settings.HTMLFILENAME = 2;
    Settings.FILEEXTENSION = ".htm";
    MonthNames[0] = "Januar";
  };
  Publish();
  FtpPumpHook = nullptr;
  EXPECT_EQ(Messages, std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  std::vector<std::string> stored;
  for (const std::string& name : Names("/cal/", "", ".html", [](int k) {
         return std::string(EnglishMonthNames[static_cast<std::size_t>(k - 1)]);
       })) {
    stored.push_back("STOR " + name);
  }
  EXPECT_EQ(Server().Commands("STOR"), stored);
}

TEST_F(PublishTest, PasswordIsWrittenNowhere) {
  // Three runs end in success, a 550 failure and a refused login. After them the password may
  // appear in no message, in no file below the test folder and in no server log line.
  const std::string password = Settings.FTPPASSWORD;
  Publish();
  Settings.FTPREMOTEDIR = "/nowhere/";
  Publish();
  Settings.FTPPASSWORD = "wrong-" + password;
  Publish();
  ASSERT_EQ(Messages.size(), 3u);
  for (const std::string& message : Messages) EXPECT_EQ(message.find(password), std::string::npos) << message;
  for (const auto& entry : fs::recursive_directory_iterator(Folder())) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(ReadBytes(entry.path().string()).find(password), std::string::npos);
  }
  for (const std::string& line : Server().Log()) EXPECT_EQ(line.find(password), std::string::npos) << line;
}

}  // namespace
