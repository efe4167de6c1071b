// An editable combo box that reports the user's changes of its text only, and
// that may keep its items sorted.
#pragma once

#include <QComboBox>

#include <string>
#include <vector>

class TComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TComboBox(QWidget* parent = nullptr);

  // Sorted: every item added goes to its place in the order (case folded
  // first, then exact), items already there included.
  void SetSorted(bool sorted);
  // Adds an item; the text stays as it is.
  void AddItem(const std::string& item);
  std::vector<std::string> Items() const;
  // Empties the list (the text stays).
  void ClearItems();

  std::string Text() const;
  // A text the program sets; no Change.
  void SetText(const std::string& text);

 signals:
  // The user changed the text: a choice from the list, or an edit.
  void Change();

 private:
  bool sorted_ = false;
};
