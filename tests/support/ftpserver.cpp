// Starts and stops the test FTP server.
#include "tests/support/ftpserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace {

// Reads the "PORT <n>" line the server prints once it listens.
int ReadPortLine(int fd, std::chrono::milliseconds limit) {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return 0;
    pollfd p{fd, POLLIN, 0};
    // A poll that times out or is interrupted loops back, and the deadline check above ends the
    // wait.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[64];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // Zero from read means the server closed its output, as when it exits before it listens; that
    // counts as a failure, like the timeout.
    if (n <= 0) return 0;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  if (line.rfind("PORT ", 0) != 0) return 0;
  // atoi stops at the newline, so "PORT 40123\n" gives 40123; a line without a number gives 0,
  // which the caller treats as failure.
  return std::atoi(line.c_str() + 5);
}

}  // namespace

TFtpTestServer::TFtpTestServer(const TOptions& options) : options_(options) {
  std::string pattern = (std::filesystem::temp_directory_path() / "quill-ftplog-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    error_ = "cannot make the log folder";
    return;
  }
  logFolder_ = pattern;
  logPath_ = logFolder_ + "/commands.log";

  std::vector<std::string> args = {"/usr/bin/python3", std::string(QUILL_SOURCE_DIR) + "/tests/support/ftpserver.py",
                                   "--log", logPath_};
  if (options.Silent) {
    args.push_back("--silent");
  } else {
    args.insert(args.end(), {"--root", options.Root, "--user", options.User, "--password", options.Password});
  }
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The server reads its standard input until it closes: when this process
  // ends, however it ends, the server ends too.
  int in[2], out[2];
  // O_CLOEXEC keeps the parent's ends of both pipes out of the child; the copies dup2 makes at the
  // child's standard input and output do not carry the flag, so only those two stay open there.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
    error_ = "cannot make a pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const int rc = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  // Kept even when the spawn fails, so the destructor still closes it.
  stdin_ = in[1];
  if (rc != 0) {
    pid_ = -1;
    ::close(out[0]);
    error_ = "cannot start " + args[1];
    return;
  }
  port_ = ReadPortLine(out[0], std::chrono::seconds(20));
  ::close(out[0]);
  if (port_ == 0) error_ = "the FTP server did not come up";
}

TFtpTestServer::~TFtpTestServer() {
  // Closing the server's input first lets it end by itself; SIGTERM follows, and waitpid reaps the
  // child.
  if (stdin_ >= 0) ::close(stdin_);
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!logFolder_.empty()) std::filesystem::remove_all(logFolder_, ec);
}

std::vector<std::string> TFtpTestServer::Log() const {
  std::vector<std::string> lines;
  std::ifstream in(logPath_, std::ios::binary);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> TFtpTestServer::Commands(const std::string& word) const {
  std::vector<std::string> found;
  for (const std::string& line : Log()) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    const std::string what = line.substr(space + 1);
    // For word "STOR", "STOR /a.html" matches but "STORE x" does not; a bare "CLOSE" matches
    // "CLOSE" exactly.
    if (what == word || what.rfind(word + " ", 0) == 0) found.push_back(what);
  }
  return found;
}

int TFtpTestServer::Sessions() const { return static_cast<int>(Commands("CONNECT").size()); }

int UnusedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  // Binding to port 0 lets the kernel pick a free port, which getsockname reads back; if socket or
  // bind fails, the result stays 0.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);  // closed without listening: a connect is refused
  return port;
}
