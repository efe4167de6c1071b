// An edit box and a spin field whose texts are cut to a width.
#pragma once

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <string>

// An edit box that holds at most MaxLength characters (0: as many as a line
// edit holds, 32767): longer typed or set text is cut.
class TEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TEdit(QWidget* parent = nullptr);

  std::string Text() const;
  void SetText(const std::string& text);
  void SetMaxLength(int length);

  // A box that holds a path, shown as the desktop names it (PathToQt). Path
  // gives back the very bytes that SetPath was given as long as the box shows
  // what SetPath put there, so a stored name that does not read back the same
  // is written back unchanged; otherwise the bytes of the text (PathFromQt).
  std::string Path() const;
  void SetPath(const std::string& path);

 private:
  std::string path_;
};

// A spin field: an edit box whose text is shown as set, with up and down
// steps between MinValue and MaxValue (both 0: no limits). Typing accepts
// digits and a leading sign; at most MaxLength characters (0: 32767).
class TSpinEdit : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  std::string Text() const;
  void SetText(const std::string& text);
  void SetMaxLength(int length);
  void SetLimits(int minValue, int maxValue);
  // The text as a number; 0 when it is none.
  int Value() const;

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int min_ = 0;
  int max_ = 0;
};
