// Children of the test program in keyring sessions, and a person's answers
// to the prompts of the Secret Service.
#include "tests/support/keyringsession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

extern char** environ;

namespace {

constexpr const char* SessionVariable = "QUILL_KEYRING_SESSION";

// Starts argv with this process's environment and extra; the child leads a
// process group of its own, so that ending it ends what it started.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extra = {}) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = extra;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  return rc == 0 ? pid : -1;
}

int Wait(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int Shell(const std::string& command) {
  const pid_t pid = Spawn({"/bin/sh", "-c", command});
  return pid > 0 ? Wait(pid) : -1;
}

}  // namespace

void RunKeyringCase(const std::string& suite, const TKeyringCase& keyringCase) {
  if (InKeyringSession()) GTEST_SKIP() << "runs the sessions' cases, not in one";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const pid_t pid = Spawn({"/bin/bash", std::string(QUILL_SOURCE_DIR) + "/tests/support/keyring_session.sh",
                           keyringCase.State, keyringCase.Prompter, self,
                           "--gtest_filter=" + suite + "." + keyringCase.Test},
                          {std::string(SessionVariable) + "=1"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Wait(pid), 0) << "the child's failures are in the output above";
}

std::string KeyringCaseName(const ::testing::TestParamInfo<TKeyringCase>& info) { return info.param.Test; }

bool InKeyringSession() { return std::getenv(SessionVariable) != nullptr; }

std::string KeyringPassword() {
  const char* password = std::getenv("QUILL_KEYRING_PASSWORD");
  return password ? password : "";
}

void LockKeyring() {
  ASSERT_EQ(Shell("dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                  "org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login "
                  ">/dev/null"),
            0);
}

bool PromptShown() { return Shell("xdotool search --onlyvisible --class gcr-prompter >/dev/null 2>&1") == 0; }

TPromptAnswer::TPromptAnswer(const std::string& xdotoolCommands) {
  // The prompter takes the keyboard once its window is up.
  pid_ = Spawn({"/bin/sh", "-c",
                "xdotool search --sync --onlyvisible --class gcr-prompter >/dev/null && sleep 0.5 && " +
                    xdotoolCommands});
}

TPromptAnswer TPromptAnswer::Keys(const std::string& keys) { return TPromptAnswer("xdotool key " + keys); }

TPromptAnswer TPromptAnswer::Typed(const std::string& text) {
  return TPromptAnswer("xdotool type --delay 20 '" + text + "' && xdotool key Return");
}

TPromptAnswer TPromptAnswer::TypedTwice(const std::string& text) {
  return TPromptAnswer("xdotool type --delay 20 '" + text + "' && xdotool key Tab && xdotool type --delay 20 '" +
                       text + "' && xdotool key Return");
}

TPromptAnswer::TPromptAnswer(TPromptAnswer&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }

TPromptAnswer::~TPromptAnswer() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGTERM);
  Wait(pid_);
}
