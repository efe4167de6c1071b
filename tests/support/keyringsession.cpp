// Children of the test program in keyring sessions, and a person's answers
// to the prompts of the Secret Service.
#include "tests/support/keyringsession.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern char** environ;

namespace {

constexpr const char* SessionVariable = "QUILL_KEYRING_SESSION";

// Starts argv with this process's environment, extra ("NAME=value") in place
// of what it names; the child leads a process group of its own, so that
// ending it ends what it started.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extra = {}) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = extra;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced =
        std::any_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.rfind(name, 0) == 0; });
    if (!replaced) env.push_back(entry);
  }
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

std::string SessionScript() { return std::string(QUILL_SOURCE_DIR) + "/tests/support/keyring_session.sh"; }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The value of attribute name in the element that starts at xml[at].
std::string Attribute(const std::string& xml, std::size_t at, const std::string& name) {
  const std::size_t end = xml.find('>', at);
  const std::size_t start = xml.find(" " + name + "=\"", at);
  if (start == std::string::npos || start > end) return "";
  const std::size_t value = start + name.size() + 3;
  return xml.substr(value, xml.find('"', value) - value);
}

// The tests that a child's XML report says ran to their end, as "Suite.Test".
std::vector<std::string> TestsRun(const std::string& xml) {
  std::vector<std::string> tests;
  for (std::size_t at = xml.find("<testcase "); at != std::string::npos; at = xml.find("<testcase ", at + 1)) {
    if (Attribute(xml, at, "status") == "run" && Attribute(xml, at, "result") == "completed") {
      tests.push_back(Attribute(xml, at, "classname") + "." + Attribute(xml, at, "name"));
    }
  }
  return tests;
}

// The session's gnome-keyring-daemon, as the session script keeps it.
pid_t KeyringDaemon() {
  const char* sandbox = std::getenv("QUILL_KEYRING_SANDBOX");
  if (!sandbox) return -1;
  std::ifstream in(std::string(sandbox) + "/daemon.pid");
  pid_t pid = -1;
  in >> pid;
  return pid;
}

}  // namespace

void RunKeyringCase(const std::string& suite, const TKeyringCase& keyringCase) {
  if (InKeyringSession()) GTEST_SKIP() << "runs the sessions' cases, not in one";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string test = suite + "." + keyringCase.Test;
  // A filter that names no test runs none and passes: the child's report
  // tells which ran.
  std::string report = (std::filesystem::temp_directory_path() / "quill-keyring-XXXXXX.xml").string();
  const int fd = ::mkstemps(report.data(), 4);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const pid_t pid = Spawn({"/bin/bash", SessionScript(), keyringCase.State, keyringCase.Prompter, self,
                           "--gtest_filter=" + test, "--gtest_output=xml:" + report},
                          {std::string(SessionVariable) + "=1",
                           std::string("QT_QPA_PLATFORM=") + keyringCase.Platform});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(Wait(pid), 0) << "the child's failures are in the output above";
  EXPECT_EQ(TestsRun(ReadText(report)), std::vector<std::string>{test}) << "the child ran no such test";
  std::filesystem::remove(report);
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

void RestartKeyringLocked() { ASSERT_EQ(Shell("/bin/bash '" + SessionScript() + "' relogin"), 0); }

void StopKeyring() {
  const pid_t daemon = KeyringDaemon();
  ASSERT_GT(daemon, 0);
  ASSERT_EQ(::kill(daemon, SIGSTOP), 0);
}

void ContinueKeyring() {
  const pid_t daemon = KeyringDaemon();
  ASSERT_GT(daemon, 0);
  ASSERT_EQ(::kill(daemon, SIGCONT), 0);
}

bool KeyringAnswers(const std::string& key) {
  // The bus would start another daemon for a call to one that has ended.
  const std::string stat = ReadText("/proc/" + std::to_string(KeyringDaemon()) + "/stat");
  const std::size_t state = stat.rfind(") ");
  if (state == std::string::npos || stat.compare(state + 2, 1, "Z") == 0) return false;
  return Shell("dbus-send --session --print-reply --reply-timeout=5000 --dest=org.freedesktop.secrets "
               "/org/freedesktop/secrets org.freedesktop.Secret.Service.SearchItems "
               "dict:string:string:settings-file,'" + key + "' >/dev/null") == 0;
}

bool PromptShown() { return Shell("xdotool search --onlyvisible --class gcr-prompter >/dev/null 2>&1") == 0; }

bool AwaitPrompt(bool shown) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (PromptShown() != shown) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ::usleep(50000);
  }
  return true;
}

TBesideTheTest::TBesideTheTest(const std::string& command) : pid_(Spawn({"/bin/sh", "-c", command})) {}

TBesideTheTest::~TBesideTheTest() {
  if (pid_ > 0) Wait(pid_);
}

TPromptAnswer::TPromptAnswer(const std::string& xdotoolCommands) {
  // Keys reach the prompter once it has grabbed the keyboard, which a busy
  // machine may let it do well after its window shows; until then they go to
  // the window under the pointer, so the hand is on the prompt first.
  pid_ = Spawn({"/bin/sh", "-c",
                "w=$(xdotool search --sync --onlyvisible --class gcr-prompter | head -n1) && "
                "xdotool mousemove --window \"$w\" 20 20 && " +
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
