// Latin-1 and file-name conversion at the Qt boundary.
#include "widgets/latin1.h"

#include <QByteArray>
#include <QFile>

// Works on UTF-16 code units, so a surrogate pair is two units but one character and gives a
// single "?". A lone surrogate is above 0xFF and also gives "?". The result is never longer than
// the input, which is why the reserve is enough.
std::string FromQt(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;  // one character outside the basic plane, one "?"
      bytes.push_back('?');
    } else if (c.unicode() > 0xFF) {
      bytes.push_back('?');
    } else {
      bytes.push_back(static_cast<char>(c.unicode()));
    }
  }
  return bytes;
}

QString PathToQt(std::string_view path) {
  const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
  const QString name = QFile::decodeName(bytes);
  // The desktop reading is kept only if encoding it again gives exactly the same bytes. Otherwise
  // the bytes are shown as Latin-1, so PathFromQt of an unedited text can still be told apart by
  // TEdit::Path.
  return QFile::encodeName(name) == bytes ? name : ToQt(path);
}

std::string PathFromQt(const QString& text) { return QFile::encodeName(text).toStdString(); }

// Characters of the desktop name that fall outside Latin-1 come back as "?".
std::string PathText(std::string_view path) { return FromQt(PathToQt(path)); }
