// Publishing: a fresh write run, then its pages uploaded to the web server by FTP.
#pragma once

#include <functional>

class TFtpClient;

// Told when publishing starts and when it ends, on every way out; the windows
// then disable, or enable again, Exit and every command that would change a
// page being uploaded or the calendar in use.
extern std::function<void()> PublishingHook;
// True from the start of publishing to its end.
bool PublishRunning();

// The body of the main window's Publish button; it needs no window. The
// hook is told at its start and at its end. It reads the password from the
// credential store first (ReadPassword). Its messages go through
// ShowMessage: "FTP settings are not complete", why the password is not
// available in its place, "Calendar files sent to " and the host, or one box
// naming the first step that failed. A failure of the store or of the write
// run propagates to the caller before any connection is made.
// A press while a publish is still uploading does nothing.
void PublishRun(TFtpClient& FtpClient1);
// The same with a client of its own (Timeout 15 seconds).
void PublishRun();
