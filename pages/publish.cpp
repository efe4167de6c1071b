// Publishing: the five FTP settings, a write run, connect, fourteen puts, quit.
#include "pages/publish.h"

#include "data/hooks.h"
#include "data/settings.h"
#include "data/state.h"
#include "pages/pagenames.h"
#include "pages/writerun.h"
#include "platform/ftp.h"
#include "platform/paths.h"

#include <string>
#include <vector>

std::function<void()> PublishingHook;

namespace {

// True while a publish runs: a second call meanwhile does nothing.
bool Publishing = false;

// Publishing runs from here to its end, on every way out.
class TPublishing {
 public:
  TPublishing() {
    Publishing = true;
    if (PublishingHook) PublishingHook();
  }
  ~TPublishing() {
    Publishing = false;
    if (PublishingHook) PublishingHook();
  }
  TPublishing(const TPublishing&) = delete;
  TPublishing& operator=(const TPublishing&) = delete;
};

bool SettingsComplete() {
  return !Settings.FTPHOST.empty() && !Settings.FTPPORT.empty() && !Settings.FTPUSER.empty() &&
         !Settings.FTPPASSWORD.empty() && !Settings.FTPREMOTEDIR.empty();
}

struct TPage {
  std::string Link;       // the name in the output folder and on the server
  std::string LocalPath;  // stored path
};

// The pages of the run just written, in upload order: year page, current
// page, then January to December.
std::vector<TPage> Pages() {
  std::vector<TPage> pages = {{YearPageLink(), YearPagePath()}, {CurrentPageLink(), CurrentPagePath()}};
  // Any other naming choice gives the month pages no name.
  if (Settings.HTMLFILENAME <= 2) {
    for (int32_t month = 1; month <= 12; ++month) pages.push_back({MonthPageLink(month), MonthPagePath(month)});
  }
  return pages;
}

// What the user reads about a failed step: the server's refusal when it gave
// one, else the client's reason.
std::string FailureText(const std::string& host, const std::string& step, const TFtpClient& client) {
  const std::string& reply = client.LastReply();
  const bool refused = !reply.empty() && (reply[0] == '4' || reply[0] == '5');
  std::string detail = refused || client.ErrorText().empty() ? reply : client.ErrorText();
  return "Publishing to " + host + " failed when " + step + ": " + detail;
}

}  // namespace

bool PublishRunning() { return Publishing; }

void PublishRun(TFtpClient& FtpClient1) {
  if (Publishing) return;
  const TPublishing publishing;
  const std::string unavailable = ReadPassword();
  if (!SettingsComplete()) {
    // Where the password alone is missing, the user is told why.
    ShowMessage(unavailable.empty() ? "FTP settings are not complete" : unavailable);
    return;
  }
  WriteRun();
  // The client lets other commands run while it waits, and a calendar switch
  // or the configuration's OK may then change Settings and the names: the
  // pages, their remote folder and the host are those of the run just made.
  const std::vector<TPage> pages = Pages();
  const std::string host = Settings.FTPHOST;
  const std::string remoteDir = Settings.FTPREMOTEDIR;

  FtpClient1.HostName = host;
  FtpClient1.Port = Settings.FTPPORT;
  FtpClient1.UserName = Settings.FTPUSER;
  FtpClient1.PassWord = Settings.FTPPASSWORD;
  FtpClient1.HostDirName = remoteDir;
  FtpClient1.Binary = true;
  FtpClient1.Passive = false;
  FtpClient1.DisplayFileFlag = true;

  std::string failure;  // the first failed step
  if (!FtpClient1.Connect()) failure = FailureText(host, "connecting", FtpClient1);
  // Every page is tried, whatever failed before.
  for (const TPage& page : pages) {
    FtpClient1.HostFileName = remoteDir + page.Link;
    FtpClient1.LocalFileName = OsPath(page.LocalPath);
    if (!FtpClient1.Put() && failure.empty()) {
      failure = FailureText(host, "sending " + FtpClient1.HostFileName, FtpClient1);
    }
  }
  FtpClient1.Quit();
  // Aborted by the close box: the program is ending, and a box would keep it
  // running without its window.
  if (FtpClient1.Aborted()) return;
  ShowMessage(failure.empty() ? "Calendar files sent to " + host : failure);
}

void PublishRun() {
  TFtpClient FtpClient1;
  PublishRun(FtpClient1);
}
