// Tests of the credential store in the states a user meets: the test program
// runs some of its own tests again in a child, inside a D-Bus session whose
// gnome-keyring is in the state asked for (tests/support/keyring_session.sh),
// and a person's answers to the service's prompts come from xdotool.
#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <string>

// One case: the test to run in the child, the state of the session's keyring
// ("unlocked", "nodefault") and its prompter ("none", "xvfb").
struct TKeyringCase {
  const char* Test;
  const char* State;
  const char* Prompter;
};
// The parent's side: runs the child's test suite.Test in its session and
// expects it to pass; the child's output goes to this program's. Skips in a child.
void RunKeyringCase(const std::string& suite, const TKeyringCase& keyringCase);
// The name of a parameterised test of one case: the child's test.
std::string KeyringCaseName(const ::testing::TestParamInfo<TKeyringCase>& info);
// The child's side: whether this program runs in such a session.
bool InKeyringSession();

// The keyring password of the session's login keyring.
std::string KeyringPassword();
// Locks the session's login keyring, as the desktop does after a while.
void LockKeyring();
// Whether the service's prompter shows a window on the session's display.
bool PromptShown();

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
