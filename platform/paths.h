// Stored paths ("calendars\default calendar") and operating-system paths.
#pragma once

#include <string>
#include <string_view>

// The platform's folder separator, the one the program appends itself.
inline constexpr char PathDelim = '/';

// Turns a path as the system stores or builds it into an operating-system
// path: each "\" becomes the platform's separator.
std::string OsPath(std::string_view storedPath);

// The working folder, ending with the platform's separator.
std::string WorkingFolder();

// osPath made absolute against the working folder (no folder is resolved).
std::string AbsolutePath(const std::string& osPath);
