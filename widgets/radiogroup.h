// A captioned group of option buttons with at most one chosen, counted from 0.
#pragma once

#include <QGroupBox>

#include <string>
#include <vector>

class QButtonGroup;
class QGridLayout;

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(const std::string& caption, QWidget* parent = nullptr);

  // Replaces the items; none is chosen afterwards.
  void SetItems(const std::vector<std::string>& items);
  int Count() const;
  // Items are laid out top to bottom in this many columns.
  void SetColumns(int columns);

  // -1 when no item is chosen.
  int ItemIndex() const;
  // An index outside the items chooses none.
  void SetItemIndex(int index);
  // The option button of an item, for tests that click it.
  class QRadioButton* Button(int index) const;

 signals:
  // Each change of the chosen item, by the user or by SetItemIndex.
  void Click();

 private:
  void Relayout();
  QButtonGroup* group_;
  QGridLayout* layout_;
  int columns_ = 1;
  int lastIndex_ = -1;
};
