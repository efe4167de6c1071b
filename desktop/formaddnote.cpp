// The note editor window.
#include "desktop/formaddnote.h"

#include "data/notes.h"
#include "desktop/modalwindow.h"
#include "pages/publish.h"
#include "widgets/dialogs.h"
#include "widgets/latin1.h"
#include "widgets/stringgrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int MinWidth = 550;
constexpr int MinHeight = 340;
constexpr int GridRows = NotesPerDate + 1;
constexpr int RowHeight = 19;

// A double quote would break the quoted fields of the notes file, and a line
// break (pasted text keeps its breaks) would end the entry's line: a break
// becomes one blank, as HTML shows it anyway.
std::string FromEditor(const QString& text) {
  const std::string bytes = FromQt(text);
  std::string single;
  single.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      single += ' ';
    } else {
      single += c == '"' ? '\'' : c;
    }
  }
  return single;
}

}  // namespace

TFormAddNote::TFormAddNote(QWidget* mainWindow, std::function<TDate()> gridDate)
    : TDeferredWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      mainWindow_(mainWindow),
      gridDate_(std::move(gridDate)) {
  setWindowTitle("Note editor");
  FormCreate();
}

void TFormAddNote::MakeControls() {
  sgNotes = new TStringGrid(3, GridRows, this);
  sgNotes->setToolTip("Re-arrange the notes by dragging the grey box on left");
  sgNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgNotes->verticalHeader()->setMinimumSectionSize(RowHeight);
  sgNotes->verticalHeader()->setDefaultSectionSize(RowHeight);
  sgNotes->horizontalHeader()->setFixedHeight(RowHeight + 1);
  sgNotes->setFixedHeight(RowHeight + 1 + NotesPerDate * RowHeight + 2 * sgNotes->frameWidth());

  EditDateURL = new QLineEdit(this);
  EditDateURL->setMaxLength(100);
  LabelDateURL = new QLabel("(optional) Enter a URL for this date.", this);
  EditDateImage = new QLineEdit(this);
  EditDateImage->setMaxLength(25);
  LabelDateImage = new QLabel("Image to be displayed in this date cell", this);
  ButtonOk = new QPushButton("Ok", this);
  ButtonCancel = new QPushButton("Cancel", this);

  auto* urlRow = new QHBoxLayout;
  urlRow->addWidget(EditDateURL, 1);
  urlRow->addWidget(LabelDateURL);
  auto* imageRow = new QHBoxLayout;
  imageRow->addWidget(EditDateImage);
  imageRow->addWidget(LabelDateImage);
  imageRow->addStretch(1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  buttonRow->addWidget(ButtonOk);
  buttonRow->addWidget(ButtonCancel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(sgNotes);
  layout->addLayout(urlRow);
  layout->addLayout(imageRow);
  layout->addStretch(1);
  layout->addLayout(buttonRow);

  setTabOrder(ButtonOk, ButtonCancel);
  setTabOrder(ButtonCancel, sgNotes);
  setTabOrder(sgNotes, EditDateURL);
  setTabOrder(EditDateURL, EditDateImage);

  connect(ButtonOk, &QPushButton::clicked, this, &TFormAddNote::ButtonOkClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormAddNote::ButtonCancelClick);
  sgNotes->SetCells(1, 0, "Note");
  sgNotes->SetCells(2, 0, "URL for note");
  ResizeForm();
}

void TFormAddNote::FormCreate() {
  hide();
  setMinimumSize(MinWidth, MinHeight);
  resize(MinWidth, MinHeight);
}

void TFormAddNote::ResizeForm() {
  if (width() < MinWidth || height() < MinHeight) resize(std::max(width(), MinWidth), std::max(height(), MinHeight));
  sgNotes->SetColWidth(0, 20);
  sgNotes->SetColWidth(1, width() / 2 - 18);
  sgNotes->SetColWidth(2, width() / 2 - 18);
}

void TFormAddNote::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A grab of the hidden editor resizes it before it is polished; controls
  // made later are placed as they are made.
  if (ControlsBuilt()) ResizeForm();
}

// The title bar offers no close box; only OK and Cancel close the editor.
void TFormAddNote::closeEvent(QCloseEvent* event) { event->ignore(); }

void TFormAddNote::Open(const std::string& dateLabel) {
  setWindowTitle(ToQt("Adding note for " + dateLabel));
  ShowOverMainWindow(this, mainWindow_, nullptr);  // centred on the screen
  EnableCommands();
  sgNotes->setFocus();
  EditDateURL->clear();
  for (int k = 1; k <= NotesPerDate; ++k) {
    sgNotes->SetCells(1, k, ToQt(CurrentNote.Notes[k - 1]));
    sgNotes->SetCells(2, k, ToQt(CurrentNote.NoteURLs[k - 1]));
  }
  EditDateURL->setText(ToQt(CurrentNote.DateURL));
  EditDateImage->setText(ToQt(CurrentNote.DateImage));
}

void TFormAddNote::EnableCommands() { ButtonOk->setEnabled(!PublishRunning()); }

void TFormAddNote::ButtonOkClick() {
  sgNotes->CommitEdit();
  for (int k = 0; k < NotesPerDate; ++k) {
    CurrentNote.Notes[k].Clear();
    CurrentNote.NoteURLs[k].Clear();
  }
  // The main window is disabled while the editor is shown: this is the date opened.
  const TDate date = gridDate_();
  CurrentNote.Month = date.Month;
  CurrentNote.Day = date.Day;
  CurrentNote.Year = date.Year;
  // The rows in the order they stand now; the texts cut to their widths.
  for (int k = 1; k <= NotesPerDate; ++k) {
    CurrentNote.Notes[k - 1] = FromEditor(sgNotes->Cells(1, k));
    CurrentNote.NoteURLs[k - 1] = FromEditor(sgNotes->Cells(2, k));
  }
  CurrentNote.DateURL = FromEditor(EditDateURL->text());
  CurrentNote.DateImage = FromEditor(EditDateImage->text());
  // A failed write keeps the editor open, so OK can try again; so does a
  // full table, so that what was typed can be copied before Cancel and a purge.
  bool stored = false;
  if (!RunHandler([&] { stored = SaveNotes(CurrentNote.Month, CurrentNote.Day, CurrentNote.Year); }) || !stored) return;
  EditDateURL->clear();
  ReturnToMainWindow(this, mainWindow_);
}

void TFormAddNote::ButtonCancelClick() { ReturnToMainWindow(this, mainWindow_); }
