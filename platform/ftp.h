// The FTP client of publishing: connect, put and quit over one control
// connection, active mode, synchronous for the caller.
#pragma once

#include <functional>
#include <memory>
#include <string>

// Called over and over while an operation waits, so the windows keep
// redrawing (and other handlers may run). Not set: nothing is called.
extern std::function<void()> FtpPumpHook;

// The libcurl that the first connect opens (its soname); tests name another.
extern std::string FtpLibraryName;

// Each operation returns true when its request completed and false on any
// failure (refused, not possible in the client's state, aborted, or Timeout
// seconds without progress); none throws. An operation started from the pump
// hook while another one waits fails at once ("Busy"). After each operation LastReply()
// holds the last reply line the server sent during it and ErrorText() the
// client's reason for a failure (empty on success). Neither ever holds the
// password.
class TFtpClient {
 public:
  TFtpClient();
  ~TFtpClient();
  TFtpClient(const TFtpClient&) = delete;
  TFtpClient& operator=(const TFtpClient&) = delete;

  std::string HostName;
  std::string Port = "ftp";  // a number or a service name
  std::string UserName;
  std::string PassWord;
  std::string HostDirName;  // kept for the caller; remote names are full paths
  bool Binary = true;       // image transfer type; false: ASCII
  bool Passive = false;     // false: the client sends PORT, the server connects back
  bool DisplayFileFlag = false;
  std::string HostFileName;   // remote name of the next put, folder included
  std::string LocalFileName;  // operating-system path of the next put
  int Timeout = 15;           // seconds an operation may wait without progress

  // Opens the control connection to HostName and Port and logs in with
  // UserName and PassWord; changes no remote folder. Host, port and login are
  // taken here and kept until Quit.
  bool Connect();
  // Uploads LocalFileName under HostFileName on the connection of Connect.
  bool Put();
  // Sends QUIT and closes the connection.
  bool Quit();
  // Makes the waiting operation, and every later one until the next
  // Connect, fail at once (the application is closing); may be called from
  // the pump hook.
  void Abort();
  // Abort was called since the last Connect.
  bool Aborted() const { return aborted_; }

  bool Connected() const;
  const std::string& LastReply() const { return lastReply_; }
  const std::string& ErrorText() const { return errorText_; }

 private:
  struct TSession;
  class TBusy;
  bool Fail(const std::string& reason);
  std::string HidePassword(std::string text) const;

  std::unique_ptr<TSession> session_;
  std::string lastReply_;
  std::string errorText_;
  bool busy_ = false;
  bool aborted_ = false;
};
