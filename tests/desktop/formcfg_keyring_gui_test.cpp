// Dayquill's windows while the credential store of a real gnome-keyring waits
// (a prompt that nobody answers, a service that hangs) or cannot give the
// password (locked, no prompter, no store): they keep redrawing and take no
// input until the store has answered, OK writes back what the window showed
// and what the user changed, the user is told why the password is missing,
// and a keyring locked since the login is unlocked by its prompt. Each case
// runs in a D-Bus session of its own (see tests/support/keyringsession.h).
#include "tests/desktop/formcfg_fixture.h"

#include "data/settings.h"
#include "platform/credentials.h"
#include "platform/paths.h"
#include "tests/support/ftpserver.h"
#include "tests/support/keyringsession.h"
#include "widgets/edits.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <filesystem>
#include <functional>

namespace {

constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";
constexpr const char* LockedText = "The FTP password is not available: the keyring is locked and was not unlocked.";
constexpr const char* NoAnswerText = "The FTP password is not available: the credential store did not answer in time.";
constexpr const char* NoStoreText = "The FTP password is not available: no credential store answers.";
// The store's bound: a prompt left alone shows within it even on a busy
// machine, and whatever asks the store no more ends well within it.
constexpr int Bound = 5;  // seconds

using TClock = std::chrono::steady_clock;

class KeyringWindowSessions : public ::testing::TestWithParam<TKeyringCase> {};

TEST_P(KeyringWindowSessions, RunsItsCase) { RunKeyringCase("KeyringWindow", GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    States, KeyringWindowSessions,
    ::testing::Values(TKeyringCase{"OkWhileANewKeyringsPromptWaits", "nodefault", "xvfb"},
                      TKeyringCase{"TheFirstUseOfThePasswordWhileTheUnlockPromptWaits", "unlocked", "xvfb"},
                      TKeyringCase{"OkWithALockedKeyringAndNoPrompter", "unlocked", "none"},
                      TKeyringCase{"ClicksAndKeysWaitWhileTheStoreDoesNotAnswer", "unlocked", "xvfb", "xcb"},
                      TKeyringCase{"ACloseWaitsWhileTheStoreDoesNotAnswer", "unlocked", "none"},
                      TKeyringCase{"ALoginKeyringLockedSinceTheLoginIsUnlockedAndPublishLogsIn", "unlocked", "xvfb"},
                      TKeyringCase{"TheMessageWhenTheKeyringStaysLocked", "unlocked", "none"},
                      TKeyringCase{"TheMessageWhenTheUnlockPromptIsDismissed", "unlocked", "xvfb"},
                      TKeyringCase{"TheMessageWhenTheStoreDoesNotAnswer", "unlocked", "none"}),
    KeyringCaseName);

// Counts how often the main window's date label is drawn.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// Calls what on the mouse button's release over a control.
class TReleaseWatch : public QObject {
 public:
  explicit TReleaseWatch(std::function<void()> what) : what_(std::move(what)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) what_();
    return false;
  }

 private:
  std::function<void()> what_;
};

// Runs the message loop, as the program runs it, until done or ms have passed.
bool RunUntil(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  poll.start(10);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// The xdotool command that clicks the middle of widget on the display.
std::string ClickOn(const QWidget* widget) {
  const QPoint at = widget->mapToGlobal(widget->rect().center());
  return "xdotool mousemove --sync " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1";
}

class KeyringWindow : public DayquillTest {
 protected:
  void SetUp() override {
    if (!InKeyringSession()) GTEST_SKIP() << "runs in a keyring session of KeyringWindowSessions";
    DayquillTest::SetUp();
    ResetCredentialStoreForTests();
    CredentialTimeout = Bound;
    // A second calendar to switch to.
    WriteBytes(Path("calendars/work"), "");
    WriteBytes(Path("calendars/work.cfg"), "FTPPASSWORD=\r\n");
    WriteBytes(Path("calendars/work.rcr"), "");
    // Ticks through the event loop while a command waits, asking the label to redraw.
    QObject::connect(&ticker, &QTimer::timeout, [this] {
      ++Ticks;
      if (FormMain) FormMain->LabelDate->update();
    });
    ticker.setInterval(10);
  }
  void TearDown() override {
    if (!InKeyringSession()) return;
    ticker.stop();
    CredentialTimeout = savedTimeout_;
    DayquillTest::TearDown();
    ResetCredentialStoreForTests();
  }

  std::string CfgPath() const { return Path("calendars/default calendar.cfg"); }

  // The default calendar with every setting away from its default and an FTP
  // site, as OK writes it, its password kept in the store; then a new run.
  void StartOnSavedSite(int port, const std::string& password) {
    WriteBytes(Path("calendars/default calendar"), NoteLine(4, 1, 2003));
    WriteBytes(CfgPath(), SiteFile(port));
    WriteBytes(Path("calendars/default calendar.rcr"), Recurring);
    StorePassword(CfgPath(), password);
    ResetCredentialStoreForTests();
    Start();
  }

  std::string SiteFile(int port) const {
    return "NOTEPATH=calendars\\\r\nNOTEPATH=calendars\\\r\nPURGEYEAR=2003\r\nPURGEMONTH=2\r\nPURGEDAY=28\r\n"
           "HTMLPATH=" + Folder() + "\r\nSTARTYEAR=1\r\nHTMLFILENAME=2\r\nFILEEXTENSION=.htm\r\nSTARTWEEK=3\r\n"
           "ADDYEAR=FALSE\r\nALLOWLINK=FALSE\r\nSELECTEDSTARTMONTH=11\r\nSELECTEDSTARTYEAR=2004\r\n"
           "FTPUSER=club\r\nFTPHOST=127.0.0.1\r\nFTPPORT=" + std::to_string(port) + "\r\nFTPPASSWORD=\r\n"
           "FTPREMOTEDIR=/\r\nLANGUAGESELECTED=English\r\nLANGUAGEOPTIONS=2\r\nALIGNTABLE=2\r\nALIGNDATE=1\r\n"
           "MONTHLINKS=1\r\nCOLUMNWIDTH=FALSE\r\nROWHEIGHT=TRUE\r\nYEARLABEL=0\r\nMONTHLABEL=2\r\n"
           "HEADINGTAGYEAR=H2\r\nHEADINGTAGMONTH=H4\r\nHEADINGTAGDAY=B\r\nSTYLESHEET=/css/cal.css\r\nBORDER=7\r\n"
           "WIDTH=80\r\nBACKGROUNDIMAGE=/img/bg.jpg\r\nFONTFACE=Georgia\r\nDISPLAYWEBPAGETITLE=TRUE\r\n"
           "LASTUPDATE=FALSE\r\nUSEBORDERCOLOR=TRUE\r\nNOTEDIVIDER=<HR>\r\nCOLORMAINBG=102030\r\n"
           "COLORMAINFG=405060\r\nCOLORMONTHNAMEBG=708090\r\nCOLORMONTHNAMEFG=A0B0C0\r\nCOLORDAYNAMEBG=D0E0F0\r\n"
           "COLORDAYNAMEFG=010203\r\nCOLORBLANKCELLBG=040506\r\nCOLORDATESBG=070809\r\nCOLORDATESFG=0A0B0C\r\n"
           "COLORNOTESBG=0D0E0F\r\nCOLORNOTESFG=112233\r\nCOLORBORDER=445566\r\nTITLE=Club <b>days</b>\r\n"
           "DESCRIPTION=\r\nREPLYTO=club@example.org\r\nAUTHOR=Mira\r\nADDMONTHTOTITLE=FALSE\r\n"
           "KEYWORDS=,sailing,club\r\nHTMLOPTION=0\r\nFOOTERFILE=foot.html\r\nHEADERFILE=head.html\r\n";
  }

  // Types password into the configuration window and presses OK; how long OK took.
  TClock::duration OkWithPassword(const std::string& password) {
    FormMain->ButtonCfg->click();
    EXPECT_TRUE(FormCfg.Window()->isVisible());
    FormCfg.Window()->EditFTPPassword->clear();
    QTest::keyClicks(FormCfg.Window()->EditFTPPassword, QString::fromLatin1(password.c_str()));
    FormMain->LabelDate->installEventFilter(&painted);
    Ticks = 0;
    ticker.start();
    const TClock::time_point start = TClock::now();
    FormCfg.Window()->ButtonOk->click();
    const TClock::duration took = TClock::now() - start;
    ticker.stop();
    FormMain->LabelDate->removeEventFilter(&painted);
    return took;
  }

  // OK has saved the settings and kept password for the run: shown once, in
  // Settings for publishing, and back at the opening after a switch to
  // another calendar and back. before are the boxes shown before OK.
  void ExpectKeptForTheRun(const std::string& password, std::vector<std::string> before = {}) {
    before.push_back(NoStoreNotice);
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), before);
    EXPECT_FALSE(FormCfg.Window()->isVisible()) << "OK has ended";
    const std::string file = ReadBytes(CfgPath());
    EXPECT_NE(file.find("\r\nFTPPASSWORD=\r\n"), std::string::npos);
    EXPECT_EQ(file.find(password), std::string::npos);
    EXPECT_EQ(Settings.FTPPASSWORD.str(), password);

    ChooseCalendar(IndexOf("work"));
    EXPECT_EQ(Settings.FTPPASSWORD.str(), "");
    ChooseCalendar(IndexOf("default calendar"));
    FormMain->ButtonCfg->click();
    EXPECT_EQ(FormCfg.Window()->EditFTPPassword->displayText(), QString(static_cast<int>(password.size()), '*'));
    EXPECT_EQ(Settings.FTPPASSWORD.str(), password);
    FormCfg.Window()->ButtonCancel->click();
    EXPECT_EQ(answers.Shown.size(), before.size()) << "told once";
  }

  // The store cannot give the password of the calendar in use, for the reason
  // why: the opening tells so once and shows no password, Publish tells it in
  // place of "FTP settings are not complete" and connects nowhere, and an OK
  // without a typed password leaves the entry alone.
  void ExpectTheMessage(const std::string& why) {
    FormMain->ButtonCfg->click();
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{why});
    EXPECT_EQ(FormCfg.Window()->EditFTPUsername->Text(), "club");
    EXPECT_EQ(FormCfg.Window()->EditFTPPassword->Text(), "");
    FormCfg.Window()->ButtonCancel->click();

    FormMain->ButtonPublish->click();
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), (std::vector<std::string>{why, why}));
    EXPECT_TRUE(FormMain->ButtonExit->isEnabled());

    FormMain->ButtonCfg->click();
    FormCfg.Window()->ButtonOk->click();
    EXPECT_FALSE(FormCfg.Window()->isVisible());
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), (std::vector<std::string>{why, why})) << "told once";
    EXPECT_EQ(ReadBytes(CfgPath()), SiteFile(NoServerPort));
  }

  static constexpr const char* Recurring = "\"12\",\"25\",\"Christmas\"\r\n\"7\",\"4\",\"Picnic\"\r\n";
  int NoServerPort = UnusedPort();

  QTimer ticker;
  int Ticks = 0;
  TPaintCounter painted;

 private:
  int savedTimeout_ = CredentialTimeout;
};

// No keyring yet: storing shows the prompt for a new one, which nobody
// answers. The windows go on redrawing; after the bound OK ends as where no
// Secret Service answers, and the prompt is left to the service.
TEST_F(KeyringWindow, OkWhileANewKeyringsPromptWaits) {
  Start();
  const TClock::duration took = OkWithPassword("typed pw");
  EXPECT_GE(took, std::chrono::seconds(Bound));
  EXPECT_LT(took, std::chrono::seconds(Bound + 5));
  EXPECT_GT(Ticks, 50) << "the event loop ran while OK waited";
  EXPECT_GT(painted.Paints, 10) << "the main window redrew while OK waited";
  EXPECT_TRUE(PromptShown()) << "the unanswered prompt is not dismissed";
  ExpectKeptForTheRun("typed pw");
}

// The default calendar's password is in a locked keyring. Start-up does not
// ask the store; the first use of the password, the configuration window's
// opening, shows the unlock prompt, which nobody answers. The opening ends
// after the bound, the windows redrawn meanwhile, with no password, and says
// why; the service is left running.
TEST_F(KeyringWindow, TheFirstUseOfThePasswordWhileTheUnlockPromptWaits) {
  WriteBytes(CfgPath(), SiteFile(NoServerPort));
  StorePassword(CfgPath(), "kept before");
  LockKeyring();
  ResetCredentialStoreForTests();
  TClock::time_point start = TClock::now();
  Start();
  EXPECT_LT(TClock::now() - start, std::chrono::seconds(Bound)) << "start-up waited for the store";
  EXPECT_FALSE(PromptShown());

  ticker.start();
  start = TClock::now();
  FormMain->ButtonCfg->click();
  const TClock::duration took = TClock::now() - start;
  ticker.stop();
  EXPECT_GE(took, std::chrono::seconds(Bound));
  EXPECT_LT(took, std::chrono::seconds(Bound + 5));
  EXPECT_GT(Ticks, 50) << "the event loop ran while the opening waited";
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{NoAnswerText});
  EXPECT_EQ(FormCfg.Window()->EditFTPPassword->Text(), "");
  EXPECT_EQ(FormCfg.Window()->EditFTPUsername->Text(), "club");
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), (std::vector<std::string>{"default calendar", "work"}));
  EXPECT_TRUE(KeyringAnswers(ResolvedPath(CfgPath()))) << "the service still runs";
  FormCfg.Window()->ButtonCancel->click();

  // No Secret Service for the run: OK asks no more.
  EXPECT_LT(OkWithPassword("typed pw"), std::chrono::seconds(Bound));
  ExpectKeptForTheRun("typed pw", {NoAnswerText});
}

// The keyring is locked and its prompt cannot be shown: OK ends at once.
TEST_F(KeyringWindow, OkWithALockedKeyringAndNoPrompter) {
  Start();
  LockKeyring();
  EXPECT_LT(OkWithPassword("typed pw"), std::chrono::seconds(Bound));
  ExpectKeptForTheRun("typed pw");
}

// On a real display, with a real mouse and keyboard: the service hangs (its
// daemon stopped), and the user presses Configure, clicks into the empty
// description, types and presses OK while the opening waits for the
// password. The window shows the settings meanwhile; the clicks and keys act
// once the store has given up, on filled controls, so the settings file
// changes in the description alone and the kept password stays.
TEST_F(KeyringWindow, ClicksAndKeysWaitWhileTheStoreDoesNotAnswer) {
  StartOnSavedSite(NoServerPort, "kept pw");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(FormMain, 30000));
  const std::string rcr = Path("calendars/default calendar.rcr");

  bool acted = false;
  bool shownWhileWaiting = false;
  std::string titleWhileWaiting;
  std::unique_ptr<TBesideTheTest> typing;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    // The hand clicks into the window once the display shows it.
    const QWindow* window = FormCfg.Window()->windowHandle();
    if (acted || !CredentialCallWaiting() || !window || !window->isExposed()) return;
    acted = true;
    shownWhileWaiting = FormCfg.Window()->isVisible();
    titleWhileWaiting = FormCfg.Window()->EditTitle->Text();
    typing = std::make_unique<TBesideTheTest>(ClickOn(FormCfg.Window()->EditDescription) +
                                              " && xdotool type --delay 20 'Sailing' && " +
                                              ClickOn(FormCfg.Window()->ButtonOk));
  });
  during.start(10);
  struct {
    bool released = false;
    bool waiting = true;
    std::string title, description, author;
  } atOk;
  // Window() makes the controls here, before the window's first opening.
  TFormCfg* const cfg = FormCfg.Window();
  TReleaseWatch watch([&] {
    atOk = {true, CredentialCallWaiting(), cfg->EditTitle->Text(), cfg->EditDescription->Text(),
            cfg->EditAuthor->Text()};
  });
  cfg->ButtonOk->installEventFilter(&watch);

  StopKeyring();
  { const TBesideTheTest configure(ClickOn(FormMain->ButtonCfg)); }
  // The hand stays still once it has typed: the input held back acts without
  // a further event of the display.
  const bool done = RunUntil([&] { return acted && !cfg->isVisible(); }, 20000);
  ContinueKeyring();
  typing.reset();
  cfg->ButtonOk->removeEventFilter(&watch);
  ASSERT_TRUE(done) << "the opening and OK have run";

  EXPECT_TRUE(shownWhileWaiting);
  EXPECT_EQ(titleWhileWaiting, "Club <b>days</b>") << "the window shows the settings while it waits";
  ASSERT_TRUE(atOk.released);
  EXPECT_FALSE(atOk.waiting) << "OK acted while the store was asked";
  EXPECT_EQ(atOk.title, "Club <b>days</b>");
  EXPECT_EQ(atOk.author, "Mira");
  EXPECT_EQ(atOk.description, "Sailing") << "the keys went into the box clicked before them";
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{NoAnswerText});

  std::string expected = SiteFile(NoServerPort);
  expected.replace(expected.find("DESCRIPTION=\r\n"), 14, "DESCRIPTION=Sailing\r\n");
  EXPECT_EQ(ReadBytes(CfgPath()), expected);
  EXPECT_EQ(ReadBytes(rcr), Recurring);
  EXPECT_TRUE(KeyringAnswers(ResolvedPath(CfgPath())));
  ResetCredentialStoreForTests();
  EXPECT_EQ(LookupPassword(CfgPath()).Password, "kept pw") << "the unread password is left in the store";
}

// A close of the main window while the opening waits for the store (here
// through the window's platform window, as the window manager's close box
// reaches it) is put off until the store has answered; the opening ends whole.
TEST_F(KeyringWindow, ACloseWaitsWhileTheStoreDoesNotAnswer) {
  StartOnSavedSite(NoServerPort, "kept pw");
  bool closed = false;
  bool visibleAfterTheClose = false;
  QTimer during;
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (closed || !CredentialCallWaiting()) return;
    closed = true;
    FormMain->windowHandle()->close();
    visibleAfterTheClose = FormMain->isVisible();
  });
  during.start(10);
  StopKeyring();
  FormMain->ButtonCfg->click();
  ContinueKeyring();
  ASSERT_TRUE(closed);
  EXPECT_TRUE(visibleAfterTheClose) << "the close ran while the store was asked";
  EXPECT_EQ(FormCfg.Window()->EditTitle->Text(), "Club <b>days</b>");
  EXPECT_EQ(FormCfg.Window()->EditFTPport->Text(), std::to_string(NoServerPort));
  EXPECT_TRUE(RunUntil([] { return !FormMain->isVisible(); }, 10000)) << "the close ran once the store had answered";
}

// After a login without the keyring's password the service starts with the
// login keyring locked on disk. Publishing asks for the password: the
// service's unlock prompt shows, the user unlocks, and the pages go to the
// FTP server with that password.
TEST_F(KeyringWindow, ALoginKeyringLockedSinceTheLoginIsUnlockedAndPublishLogsIn) {
  std::filesystem::create_directories(Path("root"));
  const TFtpTestServer server(TFtpTestServer::TOptions{.Root = Path("root"), .User = "club"});
  ASSERT_TRUE(server.Running()) << server.Error();
  StartOnSavedSite(server.Port(), server.Options().Password);
  RestartKeyringLocked();
  ResetCredentialStoreForTests();
  Restart();

  bool prompted = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] { prompted = prompted || PromptShown(); });
  look.start(200);
  {
    const TPromptAnswer answer = TPromptAnswer::Typed(KeyringPassword());
    FormMain->ButtonPublish->click();
  }
  look.stop();
  EXPECT_TRUE(AwaitPrompt(false)) << "the answered prompt goes";
  EXPECT_TRUE(prompted);
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Calendar files sent to 127.0.0.1"});
  EXPECT_EQ(server.Commands("STOR").size(), 14u);

  // Read once for the run: the opening shows it, with no second prompt.
  FormMain->ButtonCfg->click();
  EXPECT_EQ(FormCfg.Window()->EditFTPPassword->Text(), server.Options().Password);
  FormCfg.Window()->ButtonCancel->click();
  EXPECT_FALSE(PromptShown());
}

// The message in each state in which the store cannot give the password.
TEST_F(KeyringWindow, TheMessageWhenTheKeyringStaysLocked) {
  StartOnSavedSite(NoServerPort, "kept pw");
  LockKeyring();
  ExpectTheMessage(LockedText);
}

TEST_F(KeyringWindow, TheMessageWhenTheUnlockPromptIsDismissed) {
  StartOnSavedSite(NoServerPort, "kept pw");
  LockKeyring();
  const TPromptAnswer answer = TPromptAnswer::Keys("Escape");
  ExpectTheMessage(LockedText);
}

TEST_F(KeyringWindow, TheMessageWhenTheStoreDoesNotAnswer) {
  StartOnSavedSite(NoServerPort, "kept pw");
  StopKeyring();
  ExpectTheMessage(NoAnswerText);
  ContinueKeyring();
  ResetCredentialStoreForTests();
  EXPECT_EQ(LookupPassword(CfgPath()).Password, "kept pw") << "OK left the entry alone";
}

// Where no credential store answers at all (no libsecret), the same.
class KeyringWindowWithoutStore : public KeyringWindow {
 protected:
  void SetUp() override {
    DayquillTest::SetUp();
    CredentialLibraryName = "libquill-no-such-library.so.0";
    ResetCredentialStoreForTests();
  }
  void TearDown() override {
    DayquillTest::TearDown();
    CredentialLibraryName = installed_;
    ResetCredentialStoreForTests();
  }
  const std::string installed_ = CredentialLibraryName;
};

TEST_F(KeyringWindowWithoutStore, TheMessageWhenNoStoreAnswers) {
  WriteBytes(Path("calendars/default calendar"), "");
  WriteBytes(CfgPath(), SiteFile(NoServerPort));
  WriteBytes(Path("calendars/default calendar.rcr"), Recurring);
  Start();
  ExpectTheMessage(NoStoreText);
}

}  // namespace
