// Edit box and spin field with a width.
#include "widgets/edits.h"

#include "widgets/latin1.h"

#include <algorithm>
#include <climits>

namespace {
// 0 asks for no limit of our own; a line edit holds 32767 characters at most.
int QtMaxLength(int length) { return length > 0 ? length : 32767; }

// What ^[+-]?[0-9]*$ matches: a sign or none, then ASCII digits, and one line
// feed at the very end, which $ lets through. Looked at by hand: a regular
// expression would bring its compiler into memory for a test this small.
bool IsTypedNumber(const QString& input) {
  qsizetype end = input.size();
  if (end > 0 && input[end - 1] == u'\n') --end;
  qsizetype i = 0;
  if (i < end && (input[i] == u'+' || input[i] == u'-')) ++i;
  for (; i < end; ++i) {
    if (input[i] < u'0' || input[i] > u'9') return false;
  }
  return true;
}
}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

std::string TEdit::Text() const { return FromQt(text()); }
void TEdit::SetText(const std::string& text) { setText(ToQt(text)); }
void TEdit::SetMaxLength(int length) { setMaxLength(QtMaxLength(length)); }

std::string TEdit::Path() const { return text() == PathToQt(path_) ? path_ : PathFromQt(text()); }
void TEdit::SetPath(const std::string& path) {
  path_ = path;
  setText(PathToQt(path));
}

TSpinEdit::TSpinEdit(QWidget* parent) : QAbstractSpinBox(parent) { setKeyboardTracking(true); }

std::string TSpinEdit::Text() const { return FromQt(lineEdit()->text()); }
void TSpinEdit::SetText(const std::string& text) { lineEdit()->setText(ToQt(text)); }
void TSpinEdit::SetMaxLength(int length) { lineEdit()->setMaxLength(QtMaxLength(length)); }
void TSpinEdit::SetLimits(int minValue, int maxValue) {
  min_ = minValue;
  max_ = maxValue;
}

int TSpinEdit::Value() const {
  bool ok = false;
  const int value = lineEdit()->text().trimmed().toInt(&ok);
  return ok ? value : 0;
}

void TSpinEdit::stepBy(int steps) {
  long long value = static_cast<long long>(Value()) + steps;
  const bool limited = min_ != 0 || max_ != 0;
  if (limited) value = std::clamp<long long>(value, min_, max_);
  value = std::clamp<long long>(value, INT_MIN, INT_MAX);
  lineEdit()->setText(QString::number(value));
}

QValidator::State TSpinEdit::validate(QString& input, int& pos) const {
  (void)pos;
  return IsTypedNumber(input) ? QValidator::Acceptable : QValidator::Invalid;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }
