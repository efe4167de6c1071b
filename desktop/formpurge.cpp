// The purge window.
#include "desktop/formpurge.h"

#include "data/notes.h"
#include "data/state.h"
#include "desktop/modalwindow.h"
#include "pages/publish.h"
#include "platform/numbers.h"
#include "widgets/gauge.h"
#include "widgets/latin1.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Made without a parent, so it is its own top-level window; the main window is kept to place this
// one over it and to return to it, and the window stays hidden until Open.
TFormPurge::TFormPurge(QWidget* mainWindow) : TDeferredWindow(nullptr, Qt::Window), mainWindow_(mainWindow) {
  setWindowTitle("Purge old items");
  FormCreate();
  hide();
}

void TFormPurge::MakeControls() {
  GaugeUsage = new TGauge(this);
  GaugeUsage->SetMinValue(0);
  // The maximum is the note table's size, so the gauge shows how many of its slots are used.
  GaugeUsage->SetMaxValue(NoteTableSize);
  LabelPercentage = new QLabel("Percentage of date entries used", this);
  LabelPurge = new QLabel("Purge entries before:", this);
  LabelPurgeDate = new QLabel("date", this);
  // Done first: the focus order starts with it, so the window opens on Done,
  // not on the button that purges.
  ButtonDone = new QPushButton("Done", this);
  Button1 = new QPushButton("Purge old entries", this);

  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(LabelPurge);
  dateRow->addWidget(LabelPurgeDate);
  dateRow->addStretch(1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(Button1);
  buttonRow->addStretch(1);
  buttonRow->addWidget(ButtonDone);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GaugeUsage);
  layout->addWidget(LabelPercentage, 0, Qt::AlignHCenter);
  layout->addSpacing(8);
  layout->addLayout(dateRow);
  layout->addStretch(1);
  layout->addLayout(buttonRow);
  resize(320, 160);

  setTabOrder(ButtonDone, Button1);

  connect(Button1, &QPushButton::clicked, this, &TFormPurge::Button1Click);
  connect(ButtonDone, &QPushButton::clicked, this, &TFormPurge::ButtonDoneClick);
}

void TFormPurge::FormCreate() {}

// Each opening reads the gauge and the purge date afresh, the date as day/month/year: PURGEDAY 5,
// PURGEMONTH 3 and PURGEYEAR 2020 show "5/3/2020".
void TFormPurge::Open() {
  GaugeUsage->SetProgress(CountUsedSlots());
  LabelPurgeDate->setText(ToQt(IntToStr(Settings.PURGEDAY) + "/" + IntToStr(Settings.PURGEMONTH) + "/" +
                               IntToStr(Settings.PURGEYEAR)));
  // Set before showing, so the purge button never appears enabled while publishing runs.
  EnableCommands();
  ShowOverMainWindow(this, mainWindow_, mainWindow_);
}

// Also called by the main window whenever publishing starts or ends.
void TFormPurge::EnableCommands() { Button1->setEnabled(!PublishRunning()); }

// The change stays in memory until the next note is stored; gauge and date
// label keep what the opening showed.
void TFormPurge::Button1Click() { PurgeNotes(); }

void TFormPurge::ButtonDoneClick() { ReturnToMainWindow(this, mainWindow_); }

// The close box acts as Done, so closing always goes back to the main window.
void TFormPurge::closeEvent(QCloseEvent* event) {
  ButtonDoneClick();
  event->accept();
}
