// Tests of the credential store in the states a user meets: the test program
// runs some of its own tests again in a child, inside a D-Bus session whose
// gnome-keyring is in the state asked for (tests/support/keyring_session.sh),
// and a person's answers to the service's prompts come from xdotool.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <string>

// One case: the test to run in the child, the state of the session's keyring
// ("unlocked", "nodefault") and its prompter ("none", "xvfb"). With the
// prompter "xvfb" the child's windows may be on that display too (Qt's
// platform "xcb" in place of "offscreen"), where xdotool clicks them as a
// person with a mouse would.
struct TKeyringCase {
  const char* Test;
  const char* State;
  const char* Prompter;
  const char* Platform = "offscreen";
};
// The parent's side: runs the child's test suite.Test in its session and
// expects it to pass, and to have run that one test; the child's output goes
// to this program's. Skips in a child.
void RunKeyringCase(const std::string& suite, const TKeyringCase& keyringCase);
// The name of a parameterised test of one case: the child's test.
std::string KeyringCaseName(const ::testing::TestParamInfo<TKeyringCase>& info);
// The child's side: whether this program runs in such a session.
bool InKeyringSession();

// The keyring password of the session's login keyring.
std::string KeyringPassword();
// Locks the session's login keyring, as the desktop does after a while.
void LockKeyring();
// Ends the session's gnome-keyring and starts it again without the keyring's
// password, as an automatic login does: the login keyring is on disk, locked.
void RestartKeyringLocked();
// Stops the session's gnome-keyring (SIGSTOP), a service that hangs, and lets
// it go on again (SIGCONT).
void StopKeyring();
void ContinueKeyring();
// Whether the session's gnome-keyring (the daemon the session started, not
// one the bus starts anew) runs and answers a search by key within five
// seconds, asked over D-Bus as any other client asks it.
bool KeyringAnswers(const std::string& key);
// Whether the service's prompter shows a window on the session's display.
bool PromptShown();
// Waits up to 30 seconds for the prompter's window to show (shown) or to go,
// as a busy machine maps and unmaps windows late; whether it did.
bool AwaitPrompt(bool shown);

// A shell command run beside the test, as a person's hands are: xdotool
// clicks and keys while the test's thread waits in the store. The destructor
// waits for it to end.
class TBesideTheTest {
 public:
  explicit TBesideTheTest(const std::string& command);
  ~TBesideTheTest();
  TBesideTheTest(const TBesideTheTest&) = delete;
  TBesideTheTest& operator=(const TBesideTheTest&) = delete;

 private:
  pid_t pid_ = -1;
};

// Answers the next prompt that the prompter shows, as a person at the
// keyboard would: xdotool keys ("Escape") or a typed text with its Return.
// Runs beside the test until the answer is given; the destructor ends it when
// no prompt came.
class TPromptAnswer {
 public:
  static TPromptAnswer Keys(const std::string& keys);
  static TPromptAnswer Typed(const std::string& text);
  // A new keyring's prompt asks for the password twice.
  static TPromptAnswer TypedTwice(const std::string& text);
  ~TPromptAnswer();
  TPromptAnswer(TPromptAnswer&& other) noexcept;
  TPromptAnswer(const TPromptAnswer&) = delete;
  TPromptAnswer& operator=(const TPromptAnswer&) = delete;
  TPromptAnswer& operator=(TPromptAnswer&&) = delete;

 private:
  explicit TPromptAnswer(const std::string& xdotoolCommands);
  pid_t pid_ = -1;
};
