// Dayquill's windows while the credential store waits for a prompt of a real
// gnome-keyring that nobody answers, or cannot show one: they keep redrawing,
// start-up and the configuration's OK end after the bound, and the password
// typed is in effect for the run. Each case runs in a D-Bus session of its own
// (see tests/support/keyringsession.h).
#include "tests/desktop/formcfg_fixture.h"

#include "data/settings.h"
#include "platform/credentials.h"
#include "tests/support/keyringsession.h"
#include "widgets/edits.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include <chrono>

namespace {

constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";
constexpr int Bound = 3;  // seconds

using TClock = std::chrono::steady_clock;

class KeyringWindowSessions : public ::testing::TestWithParam<TKeyringCase> {};

TEST_P(KeyringWindowSessions, RunsItsCase) { RunKeyringCase("KeyringWindow", GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    States, KeyringWindowSessions,
    ::testing::Values(TKeyringCase{"OkWhileANewKeyringsPromptWaits", "nodefault", "xvfb"},
                      TKeyringCase{"TheFirstUseOfThePasswordWhileTheUnlockPromptWaits", "unlocked", "xvfb"},
                      TKeyringCase{"OkWithALockedKeyringAndNoPrompter", "unlocked", "none"}),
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

  // Types password into the configuration window and presses OK; how long OK took.
  TClock::duration OkWithPassword(const std::string& password) {
    FormMain->ButtonCfg->click();
    EXPECT_TRUE(FormCfg->isVisible());
    FormCfg->EditFTPPassword->clear();
    QTest::keyClicks(FormCfg->EditFTPPassword, QString::fromLatin1(password.c_str()));
    FormMain->LabelDate->installEventFilter(&painted);
    Ticks = 0;
    ticker.start();
    const TClock::time_point start = TClock::now();
    FormCfg->ButtonOk->click();
    const TClock::duration took = TClock::now() - start;
    ticker.stop();
    FormMain->LabelDate->removeEventFilter(&painted);
    return took;
  }

  // OK has saved the settings and kept password for the run: shown once, in
  // Settings for publishing, and back after a switch to another calendar and back.
  void ExpectKeptForTheRun(const std::string& password) {
    EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{NoStoreNotice});
    EXPECT_FALSE(FormCfg->isVisible()) << "OK has ended";
    const std::string file = ReadBytes(Path("calendars/default calendar.cfg"));
    EXPECT_NE(file.find("\r\nFTPPASSWORD=\r\n"), std::string::npos);
    EXPECT_EQ(file.find(password), std::string::npos);
    EXPECT_EQ(Settings.FTPPASSWORD.str(), password);

    ChooseCalendar(IndexOf("work"));
    EXPECT_EQ(Settings.FTPPASSWORD.str(), "");
    ChooseCalendar(IndexOf("default calendar"));
    EXPECT_EQ(Settings.FTPPASSWORD.str(), password);
    FormMain->ButtonCfg->click();
    EXPECT_EQ(FormCfg->EditFTPPassword->displayText(), QString(static_cast<int>(password.size()), '*'));
    FormCfg->ButtonCancel->click();
    EXPECT_EQ(answers.Shown.size(), 1u) << "told once";
  }

  QTimer ticker;
  int Ticks = 0;
  TPaintCounter painted;

 private:
  int savedTimeout_ = CredentialTimeout;
};

// No keyring yet: storing shows the prompt for a new one, which nobody
// answers. The windows go on redrawing; after the bound OK ends as where no
// Secret Service answers.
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
// after the bound, the windows redrawn meanwhile, with no password and no box.
TEST_F(KeyringWindow, TheFirstUseOfThePasswordWhileTheUnlockPromptWaits) {
  KeepPassword(Path("calendars/default calendar.cfg"), "kept before");
  LockKeyring();
  ResetCredentialStoreForTests();
  TClock::time_point start = TClock::now();
  Start();
  EXPECT_LT(TClock::now() - start, std::chrono::seconds(2)) << "start-up waited for the store";
  EXPECT_FALSE(PromptShown());

  ticker.start();
  start = TClock::now();
  FormMain->ButtonCfg->click();
  const TClock::duration took = TClock::now() - start;
  ticker.stop();
  EXPECT_GE(took, std::chrono::seconds(Bound));
  EXPECT_LT(took, std::chrono::seconds(Bound + 5));
  EXPECT_GT(Ticks, 50) << "the event loop ran while the opening waited";
  EXPECT_TRUE(KeyringAnswers(CredentialKey(Path("calendars/default calendar.cfg")))) << "the service still runs";
  EXPECT_TRUE(answers.Shown.empty());
  EXPECT_EQ(FormCfg->EditFTPPassword->Text(), "");
  EXPECT_EQ(FormMain->cbSelectCalendar->Items(), (std::vector<std::string>{"default calendar", "work"}));
  FormCfg->ButtonCancel->click();

  // No Secret Service for the run: OK asks no more.
  EXPECT_LT(OkWithPassword("typed pw"), std::chrono::seconds(1));
  ExpectKeptForTheRun("typed pw");
}

// The keyring is locked and its prompt cannot be shown: OK ends at once.
TEST_F(KeyringWindow, OkWithALockedKeyringAndNoPrompter) {
  Start();
  LockKeyring();
  EXPECT_LT(OkWithPassword("typed pw"), std::chrono::seconds(2));
  ExpectKeptForTheRun("typed pw");
}

}  // namespace
