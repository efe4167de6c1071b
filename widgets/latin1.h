// The one conversion between the system's 8-bit texts and Qt's texts, and the
// one between paths on disk and the texts that show them.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// Each byte is the Latin-1 character of its value.
inline QString ToQt(std::string_view text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Each character becomes its Latin-1 byte; a character outside Latin-1 becomes "?".
std::string FromQt(const QString& text);

// Paths are the exception: between a window's text and a path on disk the
// desktop's file-name encoding, so that the path used is byte for byte the one
// chosen or typed, and shown as the desktop names it. Bytes that do not read
// back the same in that encoding (a name stored by an earlier version, in
// Latin-1) are shown as Latin-1.
QString PathToQt(std::string_view path);
std::string PathFromQt(const QString& text);
// A path within an 8-bit text, such as a box's: as the desktop names it.
std::string PathText(std::string_view path);
