// Editable combo box with user-change notification and a sorted list.
#include "widgets/combobox.h"

#include "widgets/latin1.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The box's edit line. Enter ends nothing here: the box would look the text up
// in its list and report a choice, though the user changed no text.
class TComboLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      event->ignore();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};

bool SortsBefore(const QString& a, const QString& b) {
  const int folded = QString::compare(a, b, Qt::CaseInsensitive);
  return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}
}  // namespace

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
  auto* edit = new TComboLineEdit(this);
  // The box makes a completer for a line edit that has none, only for it to
  // be taken away (and deleted) below: a stand-in without a list is far
  // cheaper to make.
  edit->setCompleter(new QCompleter(edit));
  setLineEdit(edit);  // editable
  // The text is what the user typed: no completion, and Enter adds no item.
  setCompleter(nullptr);
  setInsertPolicy(QComboBox::NoInsert);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString&) { emit Change(); });
  // A list choice (popup, arrow keys, wheel): the line edit already shows the item.
  connect(this, &QComboBox::activated, this, [this](int) { emit Change(); });
}

void TComboBox::SetSorted(bool sorted) {
  sorted_ = sorted;
  if (!sorted_) return;
  const QString text = currentText();
  std::vector<std::string> items = Items();
  ClearItems();
  for (const std::string& item : items) AddItem(item);
  lineEdit()->setText(text);
}

void TComboBox::AddItem(const std::string& item) {
  const QString text = lineEdit()->text();
  const QString value = ToQt(item);
  int position = count();
  if (sorted_) {
    position = 0;
    while (position < count() && !SortsBefore(value, itemText(position))) ++position;
  }
  const QSignalBlocker blocker(this);
  insertItem(position, value);
  lineEdit()->setText(text);
}

std::vector<std::string> TComboBox::Items() const {
  std::vector<std::string> items;
  for (int i = 0; i < count(); ++i) items.push_back(FromQt(itemText(i)));
  return items;
}

void TComboBox::ClearItems() {
  const QString text = lineEdit()->text();
  const QSignalBlocker blocker(this);
  clear();
  lineEdit()->setText(text);
}

std::string TComboBox::Text() const { return FromQt(lineEdit()->text()); }

void TComboBox::SetText(const std::string& text) { lineEdit()->setText(ToQt(text)); }
