// Radio group whose ItemIndex is -1 when nothing is chosen.
#include "widgets/radiogroup.h"

#include "widgets/latin1.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const std::string& caption, QWidget* parent)
    : QGroupBox(ToQt(caption), parent), group_(new QButtonGroup(this)), layout_(new QGridLayout(this)) {
  group_->setExclusive(true);
  // idToggled fires for both the button turned off and the one turned on; only the second is
  // handled. lastIndex_ makes sure each change emits a single Click.
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (!checked) return;
    const int now = ItemIndex();
    if (now == lastIndex_) return;
    lastIndex_ = now;
    emit Click();
  });
}

void TRadioGroup::SetItems(const std::vector<std::string>& items) {
  for (QAbstractButton* button : group_->buttons()) {
    group_->removeButton(button);
    delete button;
  }
  int id = 0;
  for (const std::string& item : items) {
    auto* button = new QRadioButton(ToQt(item), this);
    // Ids run from 0 in item order, so checkedId is the item index, or -1 when none is checked.
    group_->addButton(button, id++);
  }
  // Click is emitted only when a previous choice was cleared.
  const bool hadChoice = lastIndex_ != -1;
  lastIndex_ = -1;
  Relayout();
  if (hadChoice) emit Click();
}

int TRadioGroup::Count() const { return static_cast<int>(group_->buttons().size()); }

void TRadioGroup::SetColumns(int columns) {
  columns_ = columns < 1 ? 1 : columns;
  Relayout();
}

void TRadioGroup::Relayout() {
  const int count = Count();
  // Rows are count divided by columns, rounded up. For example, 5 items in 2 columns give 3 rows,
  // and item 3 goes to row 0, column 1. With no items, rows is 0.
  const int rows = (count + columns_ - 1) / columns_;
  for (int i = 0; i < count; ++i) {
    layout_->addWidget(group_->button(i), rows ? i % rows : 0, rows ? i / rows : 0);
  }
}

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) {
    if (ItemIndex() == -1) return;
    // An exclusive group cannot uncheck its last button.
    group_->setExclusive(false);
    // This is reached only when ItemIndex is not -1, so a checked button exists.
    group_->checkedButton()->setChecked(false);
    group_->setExclusive(true);
    lastIndex_ = -1;
    emit Click();
    return;
  }
  // The toggle reaches the lambda above, which emits Click. An item that is already checked emits
  // nothing.
  group_->button(index)->setChecked(true);
}

QRadioButton* TRadioGroup::Button(int index) const {
  return qobject_cast<QRadioButton*>(group_->button(index));
}
