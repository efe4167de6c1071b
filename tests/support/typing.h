// Window tests: typing any text key by key, as a user types it.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

// A character that no key of QTest's names (a letter such as "ü") comes with
// its text alone, as a keyboard layout or an input method gives it.
inline void TypeText(QWidget* widget, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClicks(widget, QString(ch));
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
  }
}
