// The credential store against a real gnome-keyring in the states a user
// meets: a locked keyring (also one locked since the login) and no keyring at
// all, with the service's prompts shown on a display and answered, dismissed
// or left alone, and without a display to show them. Each state is a D-Bus
// session of its own, in which this program runs its KeyringState tests as a child.
#include "platform/credentials.h"

#include "platform/errors.h"
#include "platform/ftp.h"
#include "platform/paths.h"
#include "tests/support/fixtures.h"
#include "tests/support/keyringsession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";
constexpr const char* LockedText = "The FTP password is not available: the keyring is locked and was not unlocked.";
constexpr const char* NoAnswerText = "The FTP password is not available: the credential store did not answer in time.";
constexpr const char* NoStoreText = "The FTP password is not available: no credential store answers.";

using TClock = std::chrono::steady_clock;
// Far below the default bound of a minute, with room for a busy machine.
constexpr auto Soon = std::chrono::seconds(10);
// The bound while a prompt is left alone: the prompter, started for the
// prompt, shows it within that even on a busy machine.
constexpr int PromptBound = 5;  // seconds
// How often the pump hook looks for the prompter's window.
constexpr auto LookInterval = std::chrono::milliseconds(100);

class KeyringSessions : public ::testing::TestWithParam<TKeyringCase> {};

TEST_P(KeyringSessions, RunsItsCase) { RunKeyringCase("KeyringState", GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    States, KeyringSessions,
    ::testing::Values(TKeyringCase{"NoKeyringAndNoPrompter", "nodefault", "none"},
                      TKeyringCase{"LockedAndNoPrompter", "unlocked", "none"},
                      TKeyringCase{"NoKeyringAndAPromptLeftAlone", "nodefault", "xvfb"},
                      TKeyringCase{"NoKeyringAndThePromptAnswered", "nodefault", "xvfb"},
                      TKeyringCase{"LockedAndThePromptAnswered", "unlocked", "xvfb"},
                      TKeyringCase{"LockedAndThePromptDismissed", "unlocked", "xvfb"},
                      TKeyringCase{"LockedAndTheUnlockPromptLeftAlone", "unlocked", "xvfb"},
                      TKeyringCase{"LockedSinceTheLoginAndThePromptAnswered", "unlocked", "xvfb"},
                      TKeyringCase{"AServiceThatDoesNotAnswer", "unlocked", "none"}),
    KeyringCaseName);

// The cases, each in the session its row above gives.
class KeyringState : public TempFolderTest {
 protected:
  void SetUp() override {
    if (!InKeyringSession()) GTEST_SKIP() << "runs in a keyring session of KeyringSessions";
    TempFolderTest::SetUp();
    ResetCredentialStoreForTests();
    SetCredentialNotice([this](const std::string& text) { Notices.push_back(text); });
    CredentialPumpHook = [this] { ++Pumps; };
    cfg_ = Path("work.cfg");
  }
  void TearDown() override {
    if (!InKeyringSession()) return;
    CredentialPumpHook = nullptr;
    SetCredentialNotice(nullptr);
    CredentialTimeout = savedTimeout_;
    ResetCredentialStoreForTests();
    TempFolderTest::TearDown();
  }

  // Keeps password and tells how long it took.
  TClock::duration Keep(const std::string& password) {
    const TClock::time_point start = TClock::now();
    StorePassword(cfg_, password);
    return TClock::now() - start;
  }
  TClock::duration Lookup(TPasswordLookup& found) {
    const TClock::time_point start = TClock::now();
    found = LookupPassword(cfg_);
    return TClock::now() - start;
  }
  const std::string& Cfg() const { return cfg_; }

  // A look-up that waits for the bound of seconds and then gives up: the
  // store did not answer in time.
  void ExpectTheLookupGivesUpAfter(int seconds) {
    CredentialTimeout = seconds;
    TPasswordLookup found{"x", "x"};
    const TClock::duration took = Lookup(found);
    EXPECT_GE(took, std::chrono::seconds(seconds));
    EXPECT_LT(took, std::chrono::seconds(seconds) + Soon);
    EXPECT_EQ(found.Password, "");
    EXPECT_EQ(found.Unavailable, NoAnswerText);
  }

  // The process forgets all it held: what it then finds is in the service.
  void Restart() { ResetCredentialStoreForTests(); }

  // A password kept only for the run: told once, and given back for the run.
  void ExpectKeptForTheRun(const std::string& password) {
    StorePassword(cfg_, password);
    EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
    EXPECT_EQ(LookupPassword(cfg_).Password, password);
    StorePassword(Path("other.cfg"), "more");
    EXPECT_EQ(Notices.size(), 1u) << "told once";
    EXPECT_EQ(LookupPassword(cfg_).Password, password);
  }

  std::vector<std::string> Notices;
  int Pumps = 0;

 private:
  std::string cfg_;
  int savedTimeout_ = CredentialTimeout;
};

// Storing needs a keyring, and the service cannot ask for one. Without a
// keyring no password is kept that a look-up could miss.
TEST_F(KeyringState, NoKeyringAndNoPrompter) {
  TPasswordLookup found{"x", "x"};
  EXPECT_LT(Lookup(found), Soon);
  EXPECT_EQ(found.Password, "");
  EXPECT_EQ(found.Unavailable, "");
  EXPECT_TRUE(Notices.empty()) << "nothing is lost until a password is kept";

  EXPECT_LT(Keep("typed"), Soon);
  EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
  EXPECT_EQ(LookupPassword(Path("work.cfg")).Password, "typed");
  RemovePassword(Path("work.cfg"));
  EXPECT_EQ(LookupPassword(Path("work.cfg")).Password, "");
  EXPECT_EQ(LookupPassword(Path("other.cfg")).Unavailable, "");
}

// The keyring is locked and its unlock prompt cannot be shown: that counts as
// no Secret Service, for a look-up as for a keep, and the entry in the locked
// keyring stays. A look-up tells why it has no password.
TEST_F(KeyringState, LockedAndNoPrompter) {
  Keep("kept before");
  LockKeyring();

  Restart();
  TPasswordLookup found{"x", "x"};
  EXPECT_LT(Lookup(found), Soon);
  EXPECT_EQ(found.Password, "");
  EXPECT_EQ(found.Unavailable, LockedText);
  ExpectKeptForTheRun("typed");
  EXPECT_EQ(LookupPassword(Path("third.cfg")).Unavailable, LockedText);

  Restart();
  Notices.clear();
  EXPECT_LT(Keep("typed again"), Soon);
  EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
}

// The prompt for a new keyring shows and nobody answers: the keep waits for
// the bound, the windows pumped all along, and then the password is kept for
// the run. The prompt is left up, not dismissed, and the service answers
// others as before. While the prompt shows the store refuses a second call
// from the pump hook.
TEST_F(KeyringState, NoKeyringAndAPromptLeftAlone) {
  CredentialTimeout = PromptBound;
  bool shown = false;
  std::vector<std::string> nested;
  TClock::time_point looked;
  CredentialPumpHook = [&] {
    ++Pumps;
    if (shown || TClock::now() - looked < LookInterval) return;
    looked = TClock::now();
    shown = PromptShown();
    if (!shown) return;
    try {
      LookupPassword(Path("other.cfg"));
      nested.push_back("answered");
    } catch (const Exception& e) {
      nested.push_back(e.Message());
    }
  };
  const TClock::duration took = Keep("typed");
  CredentialPumpHook = [this] { ++Pumps; };

  EXPECT_GE(took, std::chrono::seconds(PromptBound));
  EXPECT_LT(took, std::chrono::seconds(PromptBound) + Soon);
  EXPECT_GT(Pumps, 50) << "the windows redraw while the prompt waits";
  EXPECT_TRUE(shown) << "the prompt was on the screen";
  EXPECT_EQ(nested, std::vector<std::string>{"The credential store is still answering another request."});
  EXPECT_TRUE(PromptShown()) << "the unanswered prompt is left to the service";
  EXPECT_TRUE(KeyringAnswers(ResolvedPath(Cfg())));
  EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
  EXPECT_EQ(LookupPassword(Path("work.cfg")).Password, "typed");

  // Counted as no Secret Service from then on: nothing more is asked.
  const TClock::time_point again = TClock::now();
  StorePassword(Path("third.cfg"), "more");
  EXPECT_LT(TClock::now() - again, std::chrono::seconds(1));
  EXPECT_EQ(LookupPassword(Path("fourth.cfg")).Unavailable, NoAnswerText);
}

// The user gives the new keyring a password: the entry is made in it.
TEST_F(KeyringState, NoKeyringAndThePromptAnswered) {
  {
    const TPromptAnswer answer = TPromptAnswer::TypedTwice(KeyringPassword());
    Keep("typed");
  }
  EXPECT_TRUE(Notices.empty());
  Restart();
  TPasswordLookup found;
  Lookup(found);
  EXPECT_EQ(found.Password, "typed");
}

// The user unlocks the keyring at the prompt of a look-up, and of a keep.
TEST_F(KeyringState, LockedAndThePromptAnswered) {
  Keep("kept before");
  LockKeyring();
  Restart();
  TPasswordLookup found;
  {
    const TPromptAnswer answer = TPromptAnswer::Typed(KeyringPassword());
    Lookup(found);
  }
  EXPECT_EQ(found.Password, "kept before");
  EXPECT_EQ(found.Unavailable, "");

  LockKeyring();
  Restart();
  {
    const TPromptAnswer answer = TPromptAnswer::Typed(KeyringPassword());
    Keep("changed");
  }
  Restart();
  Lookup(found);
  EXPECT_EQ(found.Password, "changed");
  EXPECT_TRUE(Notices.empty());
}

// The user dismisses the unlock prompt: no Secret Service for the run, and
// no further prompt.
TEST_F(KeyringState, LockedAndThePromptDismissed) {
  Keep("kept before");
  LockKeyring();
  Restart();
  TPasswordLookup found{"x", "x"};
  {
    const TPromptAnswer answer = TPromptAnswer::Keys("Escape");
    EXPECT_LT(Lookup(found), Soon);
  }
  EXPECT_EQ(found.Password, "");
  EXPECT_EQ(found.Unavailable, LockedText);
  EXPECT_TRUE(AwaitPrompt(false)) << "the dismissed prompt goes";
  ExpectKeptForTheRun("typed");
  EXPECT_FALSE(PromptShown());
}

// Nobody answers the unlock prompt of a look-up: after the bound the look-up
// gives up, and the prompt stays with the service, which goes on answering
// (a cancelled unlock prompt made gnome-keyring-daemon abort). Answered late,
// the keyring unlocks, and this run does not take the late answer.
TEST_F(KeyringState, LockedAndTheUnlockPromptLeftAlone) {
  Keep("kept before");
  LockKeyring();
  Restart();
  ExpectTheLookupGivesUpAfter(PromptBound);
  EXPECT_TRUE(PromptShown());
  EXPECT_TRUE(KeyringAnswers(ResolvedPath(Cfg()))) << "the service still runs";

  {
    const TPromptAnswer answer = TPromptAnswer::Typed(KeyringPassword());
    EXPECT_TRUE(AwaitPrompt(false));
  }
  EXPECT_EQ(LookupPassword(Cfg()).Unavailable, NoAnswerText) << "no Secret Service for the rest of the run";
  Restart();
  EXPECT_EQ(LookupPassword(Cfg()).Password, "kept before") << "the next run finds the keyring unlocked";
  EXPECT_TRUE(KeyringAnswers(ResolvedPath(Cfg())));
}

// After a login without the keyring's password the service starts with the
// login keyring locked on disk, where a search by schema finds nothing. The
// entry is found by its key, and unlocked through the service's prompt.
TEST_F(KeyringState, LockedSinceTheLoginAndThePromptAnswered) {
  Keep("kept before");
  RestartKeyringLocked();
  Restart();
  TPasswordLookup found;
  bool prompted = false;
  CredentialPumpHook = [&] { prompted = prompted || PromptShown(); };
  {
    const TPromptAnswer answer = TPromptAnswer::Typed(KeyringPassword());
    Lookup(found);
  }
  EXPECT_TRUE(prompted);
  EXPECT_EQ(found.Password, "kept before");
  EXPECT_EQ(found.Unavailable, "");
  EXPECT_TRUE(Notices.empty());
}

// A service that hangs (its daemon stopped) does not answer in time: the
// call is left to it and the store counts as no Secret Service; going on
// again, the service answers as before.
TEST_F(KeyringState, AServiceThatDoesNotAnswer) {
  Keep("kept before");
  Restart();
  StopKeyring();
  ExpectTheLookupGivesUpAfter(2);
  ContinueKeyring();
  ExpectKeptForTheRun("typed");
  EXPECT_TRUE(KeyringAnswers(ResolvedPath(Cfg())));
  Restart();
  EXPECT_EQ(LookupPassword(Cfg()).Password, "kept before");
}

// Where libsecret cannot be loaded there is no Secret Service either: a file
// that is missing, or a library without libsecret's functions.
TEST(CredentialLibrary, MissingLibraryKeepsPasswordsForTheRun) {
  const std::string installed = CredentialLibraryName;
  for (const std::string& library : {std::string("libquill-no-such-library.so.0"), FtpLibraryName}) {
    SCOPED_TRACE(library);
    std::vector<std::string> notices;
    CredentialLibraryName = library;
    ResetCredentialStoreForTests();
    SetCredentialNotice([&](const std::string& text) { notices.push_back(text); });
    EXPECT_EQ(LookupPassword("/nowhere/a.cfg").Unavailable, NoStoreText);
    StorePassword("/nowhere/a.cfg", "typed");
    EXPECT_EQ(LookupPassword("/nowhere/a.cfg").Password, "typed");
    EXPECT_EQ(LookupPassword("/nowhere/a.cfg").Unavailable, "");
    EXPECT_EQ(notices, std::vector<std::string>{NoStoreNotice});
    SetCredentialNotice(nullptr);
  }
  CredentialLibraryName = installed;
  ResetCredentialStoreForTests();
}

}  // namespace
