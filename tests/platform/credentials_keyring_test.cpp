// The credential store against a real gnome-keyring in the states a user
// meets: a locked keyring and no keyring at all, with the service's prompts
// shown on a display and answered, dismissed or left alone, and without a
// display to show them. Each state is a D-Bus session of its own, in which
// this program runs its KeyringState tests as a child.
#include "platform/credentials.h"

#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/keyringsession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";

using TClock = std::chrono::steady_clock;

class KeyringSessions : public ::testing::TestWithParam<TKeyringCase> {};

TEST_P(KeyringSessions, RunsItsCase) { RunKeyringCase("KeyringState", GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    States, KeyringSessions,
    ::testing::Values(TKeyringCase{"NoKeyringAndNoPrompter", "nodefault", "none"},
                      TKeyringCase{"LockedAndNoPrompter", "unlocked", "none"},
                      TKeyringCase{"NoKeyringAndAPromptLeftAlone", "nodefault", "xvfb"},
                      TKeyringCase{"NoKeyringAndThePromptAnswered", "nodefault", "xvfb"},
                      TKeyringCase{"LockedAndThePromptAnswered", "unlocked", "xvfb"},
                      TKeyringCase{"LockedAndThePromptDismissed", "unlocked", "xvfb"}),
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
    KeepPassword(cfg_, password);
    return TClock::now() - start;
  }
  TClock::duration Lookup(std::string& password) {
    const TClock::time_point start = TClock::now();
    password = LookupPassword(cfg_);
    return TClock::now() - start;
  }

  // The process forgets all it held: what it then finds is in the service.
  void Restart() { ResetCredentialStoreForTests(); }

  // A password kept only for the run: told once, and given back for the run.
  void ExpectKeptForTheRun(const std::string& password) {
    KeepPassword(cfg_, password);
    EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
    EXPECT_EQ(LookupPassword(cfg_), password);
    KeepPassword(Path("other.cfg"), "more");
    EXPECT_EQ(Notices.size(), 1u) << "told once";
    EXPECT_EQ(LookupPassword(cfg_), password);
  }

  std::vector<std::string> Notices;
  int Pumps = 0;

 private:
  std::string cfg_;
  int savedTimeout_ = CredentialTimeout;
};

constexpr auto Soon = std::chrono::seconds(5);

// Storing needs a keyring, and the service cannot ask for one.
TEST_F(KeyringState, NoKeyringAndNoPrompter) {
  std::string found = "x";
  EXPECT_LT(Lookup(found), Soon);
  EXPECT_EQ(found, "");
  EXPECT_TRUE(Notices.empty()) << "nothing is lost until a password is kept";

  EXPECT_LT(Keep("typed"), Soon);
  EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
  EXPECT_EQ(LookupPassword(Path("work.cfg")), "typed");
  RemovePassword(Path("work.cfg"));
  EXPECT_EQ(LookupPassword(Path("work.cfg")), "");
}

// The keyring is locked and its unlock prompt cannot be shown: that counts as
// no Secret Service, for a look-up as for a keep, and the entry in the locked
// keyring stays.
TEST_F(KeyringState, LockedAndNoPrompter) {
  Keep("kept before");
  LockKeyring();

  Restart();
  std::string found = "x";
  EXPECT_LT(Lookup(found), Soon);
  EXPECT_EQ(found, "");
  ExpectKeptForTheRun("typed");

  Restart();
  Notices.clear();
  EXPECT_LT(Keep("typed again"), Soon);
  EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
}

// The prompt for a new keyring shows and nobody answers: the keep waits for
// the bound, the windows pumped all along, and then the prompt goes away and
// the password is kept for the run. Meanwhile the store refuses a second call
// from the pump hook.
TEST_F(KeyringState, NoKeyringAndAPromptLeftAlone) {
  CredentialTimeout = 3;
  bool shown = false;
  std::vector<std::string> nested;
  const TClock::time_point start = TClock::now();
  CredentialPumpHook = [&] {
    ++Pumps;
    if (!shown && TClock::now() - start > std::chrono::seconds(2)) {
      shown = PromptShown();
      try {
        LookupPassword(Path("other.cfg"));
        nested.push_back("answered");
      } catch (const Exception& e) {
        nested.push_back(e.Message());
      }
    }
  };
  const TClock::duration took = Keep("typed");
  CredentialPumpHook = [this] { ++Pumps; };

  EXPECT_GE(took, std::chrono::seconds(3));
  EXPECT_LT(took, std::chrono::seconds(3) + Soon);
  EXPECT_GT(Pumps, 50) << "the windows redraw while the prompt waits";
  EXPECT_TRUE(shown) << "the prompt was on the screen";
  EXPECT_EQ(nested, std::vector<std::string>{"The credential store failed: Busy"});
  EXPECT_FALSE(PromptShown()) << "the unanswered prompt is dismissed";
  EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
  EXPECT_EQ(LookupPassword(Path("work.cfg")), "typed");

  // Counted as no Secret Service from then on: no new prompt.
  const TClock::time_point again = TClock::now();
  KeepPassword(Path("third.cfg"), "more");
  EXPECT_LT(TClock::now() - again, std::chrono::seconds(1));
  EXPECT_FALSE(PromptShown());
}

// The user gives the new keyring a password: the entry is made in it.
TEST_F(KeyringState, NoKeyringAndThePromptAnswered) {
  {
    const TPromptAnswer answer = TPromptAnswer::TypedTwice(KeyringPassword());
    Keep("typed");
  }
  EXPECT_TRUE(Notices.empty());
  Restart();
  std::string found;
  Lookup(found);
  EXPECT_EQ(found, "typed");
}

// The user unlocks the keyring at the prompt of a look-up, and of a keep.
TEST_F(KeyringState, LockedAndThePromptAnswered) {
  Keep("kept before");
  LockKeyring();
  Restart();
  std::string found;
  {
    const TPromptAnswer answer = TPromptAnswer::Typed(KeyringPassword());
    Lookup(found);
  }
  EXPECT_EQ(found, "kept before");

  LockKeyring();
  Restart();
  {
    const TPromptAnswer answer = TPromptAnswer::Typed(KeyringPassword());
    Keep("changed");
  }
  Restart();
  Lookup(found);
  EXPECT_EQ(found, "changed");
  EXPECT_TRUE(Notices.empty());
}

// The user dismisses the unlock prompt: no Secret Service for the run, and
// no further prompt.
TEST_F(KeyringState, LockedAndThePromptDismissed) {
  Keep("kept before");
  LockKeyring();
  Restart();
  std::string found = "x";
  {
    const TPromptAnswer answer = TPromptAnswer::Keys("Escape");
    EXPECT_LT(Lookup(found), Soon);
  }
  EXPECT_EQ(found, "");
  ExpectKeptForTheRun("typed");
  EXPECT_FALSE(PromptShown());
}

// Where libsecret cannot be loaded there is no Secret Service either.
TEST(CredentialLibrary, MissingLibraryKeepsPasswordsForTheRun) {
  std::vector<std::string> notices;
  ResetCredentialStoreForTests("libquill-no-such-library.so.0");
  SetCredentialNotice([&](const std::string& text) { notices.push_back(text); });
  KeepPassword("/nowhere/a.cfg", "typed");
  EXPECT_EQ(LookupPassword("/nowhere/a.cfg"), "typed");
  EXPECT_EQ(notices, std::vector<std::string>{NoStoreNotice});
  SetCredentialNotice(nullptr);
  ResetCredentialStoreForTests();
}

}  // namespace
