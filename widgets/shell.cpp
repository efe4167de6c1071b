// Shell open through the desktop's associations.
#include "widgets/shell.h"

#include "platform/paths.h"
#include "widgets/latin1.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

// By default the URL is forwarded to QDesktopServices::openUrl.
std::function<bool(const QUrl& url)> ShellOpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

namespace {

constexpr std::size_t ShellTextLength = 79;

// "http://...", "mailto:..." but not a one-letter drive such as "C:".
bool IsWebAddress(const std::string& text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    // The first character must be a letter; later ones may also be digits, "+", "-" or ".".
    const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!schemeChar) return false;
  }
  return true;
}

}  // namespace

bool ShellOpen(const std::string& FileName, const std::string& Params, const std::string& Dir, int ShowCmd) {
  (void)Params;
  (void)ShowCmd;
  // substr leaves shorter texts as they are.
  const std::string file = FileName.substr(0, ShellTextLength);
  const std::string dir = Dir.substr(0, ShellTextLength);
  // An empty name returns false without reaching the desktop.
  if (file.empty()) return false;
  if (IsWebAddress(file)) return ShellOpenUrl(QUrl(ToQt(file)));
  const QString base = PathToQt(dir.empty() ? WorkingFolder() : OsPath(dir));
  // absoluteFilePath leaves an already absolute name unchanged, and cleanPath then removes "." and
  // ".." parts before the path becomes a file URL.
  const QString path = QDir(base).absoluteFilePath(PathToQt(OsPath(file)));
  return ShellOpenUrl(QUrl::fromLocalFile(QDir::cleanPath(path)));
}
