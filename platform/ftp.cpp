// The FTP client on libcurl: one easy handle on its own multi handle, so the
// control connection stays in that multi's cache from connect to quit and
// every wait runs the multi loop with the pump hook.
//
// libcurl is opened at the first connect: it brings TLS, SSH, LDAP, RTMP and
// Kerberos libraries that an FTP upload never uses.
#include "platform/ftp.h"

#include "platform/library.h"
#include "platform/textfile.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

std::function<void()> FtpPumpHook;
std::string FtpLibraryName = QUILL_CURL_SONAME;

namespace {

// The libcurl functions the client calls, each under its name without the
// "curl_" prefix.
#define QUILL_CURL_FUNCTIONS(X)                                                                                 \
  X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) X(multi_init)     \
  X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_poll) X(multi_info_read) \
  X(multi_strerror) X(url) X(url_cleanup) X(url_set) X(url_get) X(url_strerror) X(free)

struct TCurl {
#define QUILL_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
  QUILL_CURL_FUNCTIONS(QUILL_CURL_POINTER)
#undef QUILL_CURL_POINTER
};

// The library once it is open and initialised; it stays open to the end.
const TCurl* Curl = nullptr;

// Opens libcurl at its first use. False, with the reason, when it cannot be
// loaded; the next connect tries again.
bool OpenCurl(std::string& reason) {
  if (Curl) return true;
  static TCurl api;
  const auto find = [](TLibrarySymbols& symbols) {
#define QUILL_CURL_LOOKUP(name) symbols.Find(api.name, "curl_" #name);
    QUILL_CURL_FUNCTIONS(QUILL_CURL_LOOKUP)
#undef QUILL_CURL_LOOKUP
  };
  if (!OpenLibrary(FtpLibraryName, find, reason)) {
    reason = "Cannot load the FTP library " + FtpLibraryName + ": " + reason;
    return false;
  }
  if (const CURLcode rc = api.global_init(CURL_GLOBAL_DEFAULT)) {
    reason = std::string("Cannot start the FTP library: ") + api.easy_strerror(rc);
    return false;
  }
  Curl = &api;
  return true;
}

using TClock = std::chrono::steady_clock;
using TEasy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using TMulti = std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)>;
using TUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;
using TFile = std::unique_ptr<FILE, decltype(&std::fclose)>;

// How long one wait of the multi loop may block before the pump hook runs.
constexpr int PumpIntervalMs = 20;

// A port as text: decimal digits, or a service name such as "ftp".
long PortNumber(const std::string& port) {
  if (port.empty()) return 0;
  if (port.find_first_not_of("0123456789") == std::string::npos) {
    if (port.size() > 5) return 0;
    const long n = std::stol(port);
    return n >= 1 && n <= 65535 ? n : 0;
  }
  if (port == "ftp") return 21;  // also where no services file is installed
  const servent* service = ::getservbyname(port.c_str(), "tcp");
  return service ? ntohs(static_cast<uint16_t>(service->s_port)) : 0;
}

bool IsErrorReply(const std::string& line) { return !line.empty() && (line[0] == '4' || line[0] == '5'); }

}  // namespace

// Everything that lives from a connect to its quit.
// Made only once libcurl is open.
struct TFtpClient::TSession {
  const TCurl& curl = *Curl;
  TMulti multi{curl.multi_init(), curl.multi_cleanup};
  TEasy easy{curl.easy_init(), curl.easy_cleanup};
  TUrl url{curl.url(), curl.url_cleanup};
  std::string password;  // only to keep it out of the texts we hand out
  int timeout = 15;
  bool connected = false;
  bool aborted = false;

  // Filled by the callbacks during one operation.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string partialLine;
  std::string lastReply;
  bool quitSent = false;
  TClock::time_point lastProgress;
  curl_off_t uploaded = 0;

  ~TSession() {
    // The easy handle goes first; the multi then closes the connection it keeps.
    easy.reset();
  }

  static int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* self) {
    auto& s = *static_cast<TSession*>(self);
    switch (type) {
      case CURLINFO_HEADER_IN:
        s.lastProgress = TClock::now();
        s.partialLine.append(data, size);
        for (std::size_t end; (end = s.partialLine.find('\n')) != std::string::npos;) {
          std::string line = s.partialLine.substr(0, end);
          if (!line.empty() && line.back() == '\r') line.pop_back();
          if (!line.empty()) s.lastReply = line;
          s.partialLine.erase(0, end + 1);
        }
        break;
      case CURLINFO_HEADER_OUT:
        // Only the command word is looked at: the PASS line carries the password.
        s.lastProgress = TClock::now();
        if (size >= 4 && std::string_view(data, 4) == "QUIT") s.quitSent = true;
        break;
      case CURLINFO_DATA_IN:
      case CURLINFO_DATA_OUT:
        s.lastProgress = TClock::now();
        break;
      default:
        break;
    }
    return 0;
  }

  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
    auto& s = *static_cast<TSession*>(self);
    if (ulnow != s.uploaded) {
      s.uploaded = ulnow;
      s.lastProgress = TClock::now();
    }
    return s.aborted ? 1 : 0;
  }

  // Runs the transfer set up on the easy handle to its end, pumping while it
  // waits. Returns the empty text on success, else the reason.
  std::string Perform() {
    errorBuffer[0] = '\0';
    partialLine.clear();
    lastReply.clear();
    quitSent = false;
    uploaded = 0;
    lastProgress = TClock::now();
    const auto allowed = std::chrono::seconds(timeout);

    if (curl.multi_add_handle(multi.get(), easy.get()) != CURLM_OK) return "Cannot start the request";
    std::string reason;
    bool kept = false;
    for (;;) {
      int running = 0;
      const CURLMcode mc = curl.multi_perform(multi.get(), &running);
      if (mc != CURLM_OK) {
        reason = curl.multi_strerror(mc);
        break;
      }
      if (running == 0) {
        int left = 0;
        CURLcode result = CURLE_OK;
        while (CURLMsg* msg = curl.multi_info_read(multi.get(), &left)) {
          if (msg->msg == CURLMSG_DONE) result = msg->data.result;
        }
        if (result != CURLE_OK) reason = Reason(result);
        // Asked while the handle is still in the multi: the socket of the
        // connection kept in its cache, or none when it was closed.
        curl_socket_t socket = CURL_SOCKET_BAD;
        curl.easy_getinfo(easy.get(), CURLINFO_ACTIVESOCKET, &socket);
        kept = socket != CURL_SOCKET_BAD;
        break;
      }
      if (aborted) {
        reason = "Operation aborted";
        break;
      }
      if (TClock::now() - lastProgress >= allowed) {
        reason = "No progress for " + std::to_string(timeout) + " seconds";
        break;
      }
      curl.multi_poll(multi.get(), nullptr, 0, PumpIntervalMs, nullptr);
      if (FtpPumpHook) FtpPumpHook();
    }
    // Removing an unfinished transfer closes its connection.
    curl.multi_remove_handle(multi.get(), easy.get());
    connected = kept;
    if (aborted) reason = "Operation aborted";
    return reason;
  }

  // libcurl keeps the first error text of a transfer. In active mode it
  // notes a harmless one about the listening socket with every PORT, which
  // would hide the real reason; the code's own text is told then.
  std::string Reason(CURLcode result) const {
    const std::string_view text(errorBuffer);
    if (text.empty() || text.starts_with("sa_addr inet_ntop()")) return curl.easy_strerror(result);
    return std::string(text);
  }

  std::string UrlWithPath(const std::string& path, std::string& reason) {
    if (const CURLUcode rc = curl.url_set(url.get(), CURLUPART_PATH, path.c_str(), CURLU_URLENCODE)) {
      reason = curl.url_strerror(rc);
      return {};
    }
    char* text = nullptr;
    if (const CURLUcode rc = curl.url_get(url.get(), CURLUPART_URL, &text, 0)) {
      reason = curl.url_strerror(rc);
      return {};
    }
    std::string result = text;
    curl.free(text);
    return result;
  }
};

// Marks the client busy for the length of one operation.
class TFtpClient::TBusy {
 public:
  explicit TBusy(TFtpClient& client) : client_(client), wasBusy_(client.busy_) { client_.busy_ = true; }
  ~TBusy() { client_.busy_ = wasBusy_; }
  TBusy(const TBusy&) = delete;
  TBusy& operator=(const TBusy&) = delete;
  bool WasBusy() const { return wasBusy_; }

 private:
  TFtpClient& client_;
  bool wasBusy_;
};

TFtpClient::TFtpClient() = default;

TFtpClient::~TFtpClient() = default;

bool TFtpClient::Connected() const { return session_ && session_->connected; }

void TFtpClient::Abort() {
  aborted_ = true;
  if (session_) session_->aborted = true;
}

std::string TFtpClient::HidePassword(std::string text) const {
  const std::string* secrets[] = {&PassWord, session_ ? &session_->password : nullptr};
  for (const std::string* secret : secrets) {
    if (!secret || secret->empty()) continue;
    for (std::size_t at; (at = text.find(*secret)) != std::string::npos;) text.replace(at, secret->size(), "********");
  }
  return text;
}

bool TFtpClient::Fail(const std::string& reason) {
  errorText_ = HidePassword(reason);
  return false;
}

bool TFtpClient::Connect() {
  const TBusy busy(*this);
  if (busy.WasBusy()) return Fail("Busy");
  lastReply_.clear();
  errorText_.clear();
  if (Connected()) return Fail("Already connected");
  aborted_ = false;
  session_.reset();
  if (HostName.empty()) return Fail("No host name");
  const long port = PortNumber(Port);
  if (port == 0) return Fail("Invalid port " + Port);
  std::string reason;
  if (!OpenCurl(reason)) return Fail(reason);

  auto session = std::make_unique<TSession>();
  TSession& s = *session;
  const TCurl& curl = s.curl;
  if (!s.multi || !s.easy || !s.url) return Fail("Cannot start the FTP client");
  s.password = PassWord;
  s.timeout = Timeout > 0 ? Timeout : 15;
  const std::string portText = std::to_string(port);
  if (const CURLUcode rc = curl.url_set(s.url.get(), CURLUPART_SCHEME, "ftp", 0)) return Fail(curl.url_strerror(rc));
  if (const CURLUcode rc = curl.url_set(s.url.get(), CURLUPART_HOST, HostName.c_str(), 0)) {
    return Fail(std::string(curl.url_strerror(rc)) + ": " + HostName);
  }
  curl.url_set(s.url.get(), CURLUPART_PORT, portText.c_str(), 0);
  const std::string root = s.UrlWithPath("/", reason);
  if (root.empty()) return Fail(reason);

  CURL* e = s.easy.get();
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
  curl.easy_setopt(e, CURLOPT_VERBOSE, 1L);  // feeds the debug callback only
  curl.easy_setopt(e, CURLOPT_DEBUGFUNCTION, &TSession::OnDebug);
  curl.easy_setopt(e, CURLOPT_DEBUGDATA, &s);
  curl.easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &TSession::OnProgress);
  curl.easy_setopt(e, CURLOPT_XFERINFODATA, &s);
  curl.easy_setopt(e, CURLOPT_USERNAME, UserName.c_str());
  curl.easy_setopt(e, CURLOPT_PASSWORD, PassWord.c_str());
  // Remote names are full paths: no CWD, and "." or ".." reach the server as written.
  curl.easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  curl.easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
  if (Passive) {
    curl.easy_setopt(e, CURLOPT_FTPPORT, nullptr);
    curl.easy_setopt(e, CURLOPT_FTP_USE_EPSV, 0L);
  } else {
    curl.easy_setopt(e, CURLOPT_FTPPORT, "-");
    curl.easy_setopt(e, CURLOPT_FTP_USE_EPRT, 0L);
  }
  curl.easy_setopt(e, CURLOPT_TRANSFERTEXT, Binary ? 0L : 1L);
  // libcurl's own limits match the progress check of the multi loop.
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, static_cast<long>(s.timeout));
  curl.easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(s.timeout));
  curl.easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, static_cast<long>(s.timeout) * 1000L);
  curl.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(s.timeout));

  // A request without a body on the root: USER, PASS (and PWD), nothing else.
  curl.easy_setopt(e, CURLOPT_URL, root.c_str());
  curl.easy_setopt(e, CURLOPT_NOBODY, 1L);
  session_ = std::move(session);
  reason = s.Perform();
  lastReply_ = HidePassword(s.lastReply);
  if (!reason.empty()) return Fail(reason);
  if (!s.connected) return Fail("The server closed the connection");
  return true;
}

bool TFtpClient::Put() {
  const TBusy busy(*this);
  if (busy.WasBusy()) return Fail("Busy");
  lastReply_.clear();
  errorText_.clear();
  if (!Connected()) return Fail("Not connected");
  if (aborted_) return Fail("Operation aborted");
  TSession& s = *session_;
  const TCurl& curl = s.curl;

  struct stat info {};
  const int fd = OpenRegularFile(LocalFileName, O_RDONLY, info);
  TFile file(fd >= 0 ? ::fdopen(fd, "rb") : nullptr, &std::fclose);
  if (!file) {
    if (fd >= 0) ::close(fd);
    return Fail("Cannot open file " + LocalFileName);
  }
  // A line break in a name would end the command: refused before it reaches libcurl.
  for (const char c : HostFileName) {
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7f') return Fail("Invalid remote file name");
  }
  std::string reason;
  const std::string target = s.UrlWithPath("/" + HostFileName, reason);
  if (target.empty()) return Fail(reason);

  CURL* e = s.easy.get();
  curl.easy_setopt(e, CURLOPT_URL, target.c_str());
  curl.easy_setopt(e, CURLOPT_NOBODY, 0L);
  curl.easy_setopt(e, CURLOPT_UPLOAD, 1L);
  curl.easy_setopt(e, CURLOPT_READDATA, file.get());
  curl.easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
  reason = s.Perform();
  curl.easy_setopt(e, CURLOPT_UPLOAD, 0L);
  curl.easy_setopt(e, CURLOPT_READDATA, nullptr);
  lastReply_ = HidePassword(s.lastReply);
  return reason.empty() ? true : Fail(reason);
}

bool TFtpClient::Quit() {
  const TBusy busy(*this);
  if (busy.WasBusy()) return Fail("Busy");
  lastReply_.clear();
  errorText_.clear();
  if (!Connected()) {
    session_.reset();
    return Fail("Not connected");
  }
  if (aborted_) {
    // Closing: the connection goes without waiting for the server's goodbye.
    session_.reset();
    return Fail("Operation aborted");
  }
  TSession& s = *session_;
  const TCurl& curl = s.curl;
  std::string reason;
  const std::string root = s.UrlWithPath("/", reason);
  CURL* e = s.easy.get();
  // A request without a body on the kept connection that may not be reused:
  // libcurl then closes it at once, sending QUIT and reading the reply.
  curl.easy_setopt(e, CURLOPT_URL, root.c_str());
  curl.easy_setopt(e, CURLOPT_NOBODY, 1L);
  curl.easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  reason = s.Perform();
  lastReply_ = HidePassword(s.lastReply);
  const bool quitAnswered = s.quitSent && !s.lastReply.empty() && s.lastReply[0] == '2';
  session_.reset();
  if (!reason.empty()) return Fail(reason);
  if (!quitAnswered) return Fail(IsErrorReply(lastReply_) ? "QUIT refused" : "No reply to QUIT");
  return true;
}
