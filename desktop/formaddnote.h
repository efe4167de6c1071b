// The note editor: the ten notes and links of one date, its link and picture.
#pragma once

#include "data/state.h"
#include "desktop/deferredwindow.h"

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class TStringGrid;

class TFormAddNote : public TDeferredWindow {
  Q_OBJECT

 public:
  // mainWindow is disabled while the editor is shown and enabled and brought
  // to the front when it closes; gridDate gives the date of its month grid.
  // The controls are made at the editor's first use.
  TFormAddNote(QWidget* mainWindow, std::function<TDate()> gridDate);

  // The editor's part of opening it on a date, once CurrentNote holds the
  // date's entry: the main window disabled, the caption "Adding note for "
  // and dateLabel, the editor shown and filled from CurrentNote.
  void Open(const std::string& dateLabel);
  // OK is disabled while publishing runs, and enabled again when it ends.
  void EnableCommands();

  void FormCreate();
  void ResizeForm();
  void ButtonOkClick();
  void ButtonCancelClick();

  TStringGrid* sgNotes = nullptr;
  QLabel* LabelDateURL = nullptr;
  QLineEdit* EditDateURL = nullptr;
  QLabel* LabelDateImage = nullptr;
  QLineEdit* EditDateImage = nullptr;
  QPushButton* ButtonOk = nullptr;
  QPushButton* ButtonCancel = nullptr;

 protected:
  void MakeControls() override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* mainWindow_;
  std::function<TDate()> gridDate_;
};
