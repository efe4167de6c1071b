// The one conversion between the system's 8-bit texts and Qt's texts.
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
