// Publishing: a fresh write run, then its pages uploaded to the web server by FTP.
#pragma once

#include <functional>

class TFtpClient;

// Enables (true) or disables (false) the main window's Exit button.
extern std::function<void(bool enabled)> ExitButtonHook;

// The body of the main window's Publish button; it needs no window. Exit is
// disabled until it ends, on every way out. It reads the password from the
// credential store first (ReadPassword). Its messages go through
// ShowMessage: "FTP settings are not complete", why the password is not
// available in its place, "Calendar files sent to " and the host, or one box
// naming the first step that failed. A failure of the store or of the write
// run propagates to the caller before any connection is made.
// A press while a publish is still uploading does nothing.
void PublishRun(TFtpClient& FtpClient1);
// The same with a client of its own (Timeout 15 seconds).
void PublishRun();
