// A real FTP server for the tests: tests/support/ftpserver.py (pyftpdlib) on
// 127.0.0.1 on a free port, one user on a given root, every command logged.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class TFtpTestServer {
 public:
  struct TOptions {
    std::string Root;  // the user's home; must exist
    std::string User = "quill";
    std::string Password = "Pw-7fq!x29";
    bool Silent = false;  // accepts connections and never answers
  };

  // Starts the server and waits until it listens; Running() tells whether it
  // does, Error() why not.
  explicit TFtpTestServer(const TOptions& options);
  ~TFtpTestServer();  // stops it
  TFtpTestServer(const TFtpTestServer&) = delete;
  TFtpTestServer& operator=(const TFtpTestServer&) = delete;

  bool Running() const { return pid_ > 0 && port_ > 0; }
  const std::string& Error() const { return error_; }
  int Port() const { return port_; }
  std::string PortText() const { return std::to_string(port_); }
  const TOptions& Options() const { return options_; }

  // The log: "<session> <what>" lines, what being "CONNECT", a command as
  // received (PASS masked), "REPLY <line>", "RECEIVED <path>" or "CLOSE".
  std::vector<std::string> Log() const;
  // The commands received whose first word is word, in order ("STOR /a.html").
  std::vector<std::string> Commands(const std::string& word) const;
  // How many control connections were opened.
  int Sessions() const;

 private:
  TOptions options_;
  std::string logFolder_;
  std::string logPath_;
  pid_t pid_ = -1;
  int stdin_ = -1;  // the server's standard input, open while it should run
  int port_ = 0;
  std::string error_;
};

// A port on 127.0.0.1 that nothing listens on.
int UnusedPort();
