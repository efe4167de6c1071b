// Vantrel's window: its controls, the folder choosers and the conversion.
#include "upgrade/formmain.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/errors.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "upgrade/convert.h"
#include "upgrade/oldcalendars.h"
#include "widgets/dialogs.h"
#include "widgets/edits.h"
#include "widgets/latin1.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>

TFormMain* FormMain = nullptr;

namespace {

// The folder chooser's start folder, "C:\" where the program comes from.
constexpr const char* ChooserStartFolder = "/";

// The working folder back to the program's folder after a chooser.
void ReturnToProgramDir() {
  const std::string folder = OsPath(ProgramDir);
  if (::chdir(folder.c_str()) != 0) RaiseIoError(errno, folder);
}

}  // namespace

TFormMain::TFormMain(QWidget* parent) : QWidget(parent) {
  setWindowTitle(VantrelCaption);
  ShowMessageHook = [](const std::string& text) { ShowPlainBox(text); };

  EditOldPath = new TEdit(this);
  ButtonOldPath = new QPushButton("...", this);
  Label3 = new QLabel("Path to version 3.00 calendar data files", this);
  EditNewPath = new TEdit(this);
  ButtonNewPath = new QPushButton("...", this);
  Label4 = new QLabel("Path to version 4.00 calendar data files", this);
  cbOldCalendars = new QComboBox(this);
  cbOldCalendars->setEditable(true);
  cbOldCalendars->setInsertPolicy(QComboBox::NoInsert);  // a typed name joins no list
  Label1 = new QLabel("Select old calendar to convert", this);
  seYear = new TSpinEdit(this);
  seYear->SetLimits(FirstYear, LastYear);
  seYear->SetText("2001");
  seYear->setMinimumWidth(seYear->fontMetrics().horizontalAdvance("00000") + 40);
  Label2 = new QLabel("Select year", this);
  ButtonConvert = new QPushButton("Convert", this);
  ButtonExit = new QPushButton("Exit", this);
  for (QPushButton* button : {ButtonOldPath, ButtonNewPath}) {
    button->setFixedWidth(button->fontMetrics().horizontalAdvance("...") + 24);
  }
  for (QPushButton* button : {ButtonOldPath, ButtonNewPath, ButtonConvert, ButtonExit}) {
    button->setAutoDefault(false);
  }

  auto* grid = new QGridLayout(this);
  grid->setColumnStretch(0, 1);
  grid->addWidget(EditOldPath, 0, 0);
  grid->addWidget(ButtonOldPath, 0, 1);
  grid->addWidget(Label3, 1, 0, 1, 2);
  grid->addWidget(EditNewPath, 2, 0);
  grid->addWidget(ButtonNewPath, 2, 1);
  grid->addWidget(Label4, 3, 0, 1, 2);
  grid->addWidget(cbOldCalendars, 4, 0, 1, 2);
  grid->addWidget(Label1, 5, 0, 1, 2);
  grid->addWidget(seYear, 6, 0, 1, 2, Qt::AlignLeft);
  grid->addWidget(Label2, 7, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ButtonConvert);
  buttons->addStretch(1);
  buttons->addWidget(ButtonExit);
  grid->setRowMinimumHeight(8, 8);
  grid->addLayout(buttons, 9, 0, 1, 2);

  QWidget::setTabOrder(cbOldCalendars, ButtonConvert);
  QWidget::setTabOrder(ButtonConvert, seYear);
  QWidget::setTabOrder(seYear, ButtonExit);
  QWidget::setTabOrder(ButtonExit, ButtonOldPath);
  QWidget::setTabOrder(ButtonOldPath, ButtonNewPath);
  QWidget::setTabOrder(ButtonNewPath, EditOldPath);
  QWidget::setTabOrder(EditOldPath, EditNewPath);
  cbOldCalendars->setFocus();

  connect(ButtonOldPath, &QPushButton::clicked, this, &TFormMain::ButtonOldPathClick);
  connect(ButtonNewPath, &QPushButton::clicked, this, &TFormMain::ButtonNewPathClick);
  connect(ButtonConvert, &QPushButton::clicked, this, &TFormMain::ButtonConvertClick);
  connect(ButtonExit, &QPushButton::clicked, this, &TFormMain::ButtonExitClick);
  connect(seYear, &QAbstractSpinBox::editingFinished, this, &TFormMain::seYearExit);

  resize(420, sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  FormCreate();
}

void TFormMain::FormCreate() {
  // The list is filled from the default old folder: the box's text is set
  // after the listing, so it names that folder already.
  EditOldPath->SetPath(DefaultOldPath);
  ListOldCalendars();
  EditNewPath->SetPath(DefaultNewPath);
}

void TFormMain::ListOldCalendars() {
  // The list only: Qt's box would take its first item as its text.
  const QString text = cbOldCalendars->currentText();
  for (const std::string& name : OldCalendarNames(EditOldPath->Path())) cbOldCalendars->addItem(ToQt(name));
  cbOldCalendars->setCurrentIndex(-1);
  cbOldCalendars->setEditText(text);
}

int TFormMain::YearValue() const {
  int32_t year;
  if (!TryStrToInt(seYear->Text(), year)) return FirstYear;
  return std::clamp<int32_t>(year, FirstYear, LastYear);
}

void TFormMain::seYearExit() {
  int32_t year;
  if (TryStrToInt(seYear->Text(), year) && year != YearValue()) seYear->SetText(IntToStr(YearValue()));
}

void TFormMain::ChoosePath(TEdit* box) {
  // The chooser starts at the root whatever the box holds, and offers to
  // create a folder that does not exist.
  const std::optional<std::string> folder = ChooseFolder(ChooserStartFolder, true);
  if (folder) box->SetPath(*folder);
  ReturnToProgramDir();
}

void TFormMain::ButtonOldPathClick() {
  RunHandler([this] {
    ChoosePath(EditOldPath);
    // Cancel too: the list is read afresh from the box's folder.
    cbOldCalendars->clear();
    cbOldCalendars->setEditText(QString());
    ListOldCalendars();
  });
}

void TFormMain::ButtonNewPathClick() {
  RunHandler([this] { ChoosePath(EditNewPath); });
}

void TFormMain::ButtonConvertClick() {
  RunHandler([this] {
    seYearExit();
    const std::string message =
        ConvertYear(EditOldPath->Path(), EditNewPath->Path(), FromQt(cbOldCalendars->currentText()), YearValue());
    ShowPlainBox(message);
  });
}

void TFormMain::ButtonExitClick() { QCoreApplication::quit(); }
