// Hands a document or web address to the desktop, which opens it with the
// program associated with it.
#pragma once

#include <functional>
#include <string>

class QUrl;

// The show command of a normal window.
inline constexpr int SW_SHOWNORMAL = 1;

// FileName, Params and Dir are each cut to 79 characters. A web address
// ("scheme:...") is opened as it is; a file name is made absolute against Dir,
// or the working folder when Dir is empty. The desktop takes no parameters and
// no show command, so Params and ShowCmd are not passed on. True when the
// desktop took the request; callers ignore it.
bool ShellOpen(const std::string& FileName, const std::string& Params, const std::string& Dir, int ShowCmd);

// What ShellOpen hands the desktop; tests replace it so nothing is launched.
extern std::function<bool(const QUrl& url)> ShellOpenUrl;
