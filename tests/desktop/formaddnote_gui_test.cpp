// The note editor: opening on a date, OK storing into the table and the notes
// file, Cancel, row moves, cuts and the size rule.
#include "desktop/formaddnote.h"

#include "data/notes.h"
#include "data/state.h"
#include "tests/support/fixtures.h"
#include "tests/support/griddrag.h"
#include "widgets/dialogs.h"
#include "widgets/stringgrid.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace {

// Month, day, year, the order FindDateRecord takes them in.
constexpr TDate March5{3, 5, 2002};

// Each test starts with an empty notes file under calendars, named in NotesFile with a backslash;
// the editor asks a function for the grid's date, so tests set gridDate before opening.
class NoteEditorTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    WriteBytes(Path("calendars/default calendar"), "");
    NotesFile = "calendars\\default calendar";
    mainWindow = std::make_unique<QWidget>();
    mainWindow->show();
    owned = std::make_unique<TFormAddNote>(mainWindow.get(), [this] { return gridDate; });
    // owned keeps the editor alive; editor is the handle the tests use, cleared first in TearDown.
    editor = owned.get();
  }
  void TearDown() override {
    editor = nullptr;
    owned.reset();
    mainWindow.reset();
    TempFolderTest::TearDown();
  }

  // What a double click on the main window's grid does before the editor shows.
  void OpenOn(TDate date) {
    gridDate = date;
    // Looked up before opening, as the main window does, so what the editor shows follows that
    // lookup.
    FindDateRecord(date.Month, date.Day, date.Year);
    editor.Window()->Open("March 5, 2002");
  }
  QString Cell(int col, int row) const { return editor.Window()->sgNotes->Cells(col, row); }
  std::string NotesFileBytes() { return ReadBytes(Path("calendars/default calendar")); }
  // The notes file as lines without their CR LF.
  std::vector<std::string> NotesFileLines() {
    std::vector<std::string> lines;
    std::istringstream in(NotesFileBytes());
    // Each line must end in CR before its LF; the CR is cut off, and the final LF adds no empty
    // line because getline stops at end of input.
    for (std::string line; std::getline(in, line, '\n');) {
      EXPECT_TRUE(!line.empty() && line.back() == '\r');
      lines.push_back(line.substr(0, line.size() - 1));
    }
    return lines;
  }
  static TNoteRecord FullEntry(TDate date) {
    // Fills all NotesPerDate notes and links plus the date link and image, each with its own
    // number, so a field that lands in the wrong place shows.
    TNoteRecord entry;
    entry.Month = date.Month;
    entry.Day = date.Day;
    entry.Year = date.Year;
    for (int k = 0; k < NotesPerDate; ++k) {
      entry.Notes[k] = "note " + std::to_string(k + 1);
      entry.NoteURLs[k] = "http://links.example/" + std::to_string(k + 1) + ".html";
    }
    entry.DateURL = "http://links.example/day.html";
    entry.DateImage = "star.gif";
    return entry;
  }

  TDialogAnswers answers;
  TDialogScope dialogs{answers};
  TDate gridDate;
  std::unique_ptr<QWidget> mainWindow;
  std::unique_ptr<TFormAddNote> owned;
  // As the program reaches it: the controls made at the first use.
  TFormHandle<TFormAddNote> editor;
};

TEST_F(NoteEditorTest, OpensEmptyOnADateWithoutAnEntryAndOkStoresAnEmptyEntry) {
  EXPECT_EQ(editor.Window()->windowTitle(), "Note editor");
  EXPECT_FALSE(editor.Window()->isVisible());
  EXPECT_EQ(Cell(1, 0), "Note");
  EXPECT_EQ(Cell(2, 0), "URL for note");
  // A full entry for another date takes slot 0, so the new entry must go to the next free slot.
  NoteTable[0] = FullEntry({3, 4, 2002});
  // Text typed at an earlier opening and cancelled must not come back.
  OpenOn({3, 4, 2002});
  editor.Window()->sgNotes->SetCells(1, 7, "typed and cancelled");
  editor.Window()->EditDateImage->setText("typed.gif");
  editor.Window()->ButtonCancelClick();

  // With no entry for the date, every cell and both boxes must be empty.
  OpenOn(March5);
  EXPECT_TRUE(editor.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
  EXPECT_EQ(editor.Window()->windowTitle(), "Adding note for March 5, 2002");
  EXPECT_EQ(editor.Window()->focusWidget(), editor.Window()->sgNotes);
  for (int k = 1; k <= NotesPerDate; ++k) {
    EXPECT_EQ(Cell(1, k), "") << k;
    EXPECT_EQ(Cell(2, k), "") << k;
  }
  EXPECT_EQ(editor.Window()->EditDateURL->text(), "");
  EXPECT_EQ(editor.Window()->EditDateImage->text(), "");

  editor.Window()->ButtonOk->click();
  EXPECT_FALSE(editor.Window()->isVisible());
  EXPECT_TRUE(mainWindow->isEnabled());
  TNoteRecord expected;
  expected.Month = 3;
  expected.Day = 5;
  expected.Year = 2002;
  EXPECT_EQ(NoteTable[1], expected);  // slot 1 holds 4 March; slot 2 is the first free one
  EXPECT_EQ(CountUsedSlots(), 2);
  const auto lines = NotesFileLines();
  // The file is written with 1000 lines, free slots included, one per slot in table order.
  ASSERT_EQ(lines.size(), 1000u);
  std::string line = R"("3","5","2002")";
  // A used empty entry: month, day and year quoted, then 22 empty quoted fields, numbered 4 to 25.
  for (int field = 4; field <= 25; ++field) line += R"(,"")";
  EXPECT_EQ(lines[1], line);
  // The next slot is free and is written as the line of an empty record.
  EXPECT_EQ(lines[2], NoteLine(TNoteRecord{}));
  EXPECT_TRUE(Messages.empty());
}

// Note k shows in row k, notes in column 1 and links in column 2, and OK writes the same line
// back.
TEST_F(NoteEditorTest, TenNotesWithTenLinksAreShownAndStoredUnchanged) {
  const TNoteRecord entry = FullEntry(March5);
  NoteTable[0] = FullEntry({3, 4, 2002});
  NoteTable[1] = entry;
  OpenOn(March5);
  EXPECT_EQ(Cell(1, 1), "note 1");
  EXPECT_EQ(Cell(1, 10), "note 10");
  EXPECT_EQ(Cell(2, 10), "http://links.example/10.html");
  EXPECT_EQ(editor.Window()->EditDateURL->text(), "http://links.example/day.html");
  EXPECT_EQ(editor.Window()->EditDateImage->text(), "star.gif");

  editor.Window()->ButtonOk->click();
  EXPECT_EQ(NoteTable[1], entry);
  EXPECT_EQ(CountUsedSlots(), 2);
  const auto lines = NotesFileLines();
  ASSERT_EQ(lines.size(), 1000u);
  EXPECT_EQ(lines[1], NoteLine(entry));
  EXPECT_EQ(lines[2], NoteLine(TNoteRecord{}));
}

TEST_F(NoteEditorTest, TextsAreCutToTheirWidthsAndDoubleQuotesBecomeApostrophes) {
  OpenOn(March5);
  // Notes and links are cut to 100 characters only when OK stores them, while the date boxes
  // refuse longer input as it is set: 30 characters leave 25 in the image box and 130 leave 100 in
  // the link box.
  const std::string longNote(150, 'n');
  editor.Window()->sgNotes->SetCells(1, 1, QString::fromStdString(longNote));
  EXPECT_EQ(Cell(1, 1).size(), 150);  // the grid takes any length; OK cuts
  // The notes file wraps every field in double quotes, so quotes inside a text are stored as
  // apostrophes.
  editor.Window()->sgNotes->SetCells(1, 2, R"(<a href="sale.html">Sale</a>)");
  editor.Window()->sgNotes->SetCells(2, 2, R"(page.html?q="x")");
  editor.Window()->EditDateURL->setText(QString(130, 'u'));
  editor.Window()->EditDateImage->setText("a-picture-name-of-thirty-chars");
  EXPECT_EQ(editor.Window()->EditDateImage->text(), "a-picture-name-of-thirty-");  // cannot be typed longer
  editor.Window()->EditDateURL->setText(QString(130, 'u'));
  EXPECT_EQ(editor.Window()->EditDateURL->text().size(), 100);

  editor.Window()->ButtonOk->click();
  EXPECT_EQ(NoteTable[0].Notes[0].str(), longNote.substr(0, 100));
  EXPECT_EQ(NoteTable[0].Notes[1].str(), "<a href='sale.html'>Sale</a>");
  EXPECT_EQ(NoteTable[0].NoteURLs[1].str(), "page.html?q='x'");
  EXPECT_EQ(NoteTable[0].DateURL.str(), std::string(100, 'u'));
  EXPECT_EQ(NoteTable[0].DateImage.str(), "a-picture-name-of-thirty-");
  // The line reads back as the same entry.
  LoadNotes();
  EXPECT_EQ(NoteTable[0].Notes[1].str(), "<a href='sale.html'>Sale</a>");
  EXPECT_EQ(NoteTable[0].DateImage.str(), "a-picture-name-of-thirty-");
}

// Pasted text keeps its line breaks in the boxes; the entry must stay one line of the notes file.
TEST_F(NoteEditorTest, LineBreaksOfPastedTextBecomeBlanks) {
  // An entry in the slot after the new one shows that the new line did not spill into the next.
  NoteTable[1] = FullEntry({3, 6, 2002});
  OpenOn(March5);
  editor.Window()->sgNotes->SetCells(1, 1, "first line\r\nsecond line");
  editor.Window()->sgNotes->SetCells(2, 1, "http://links.example/\ra.html");
  editor.Window()->sgNotes->SetCells(1, 2, "one\ntwo\n");
  editor.Window()->EditDateURL->insert("day\r\n.html");
  editor.Window()->EditDateImage->insert("star\n.gif");
  editor.Window()->ButtonOk->click();
  const TNoteRecord stored = NoteTable[0];
  // A CR LF pair becomes a single blank, as does a lone CR or LF; a trailing break leaves a
  // trailing blank, as in "one two ".
  EXPECT_EQ(stored.Notes[0].str(), "first line second line");
  EXPECT_EQ(stored.NoteURLs[0].str(), "http://links.example/ a.html");
  EXPECT_EQ(stored.Notes[1].str(), "one two ");
  EXPECT_EQ(stored.DateURL.str(), "day .html");
  EXPECT_EQ(stored.DateImage.str(), "star .gif");
  ASSERT_EQ(NotesFileLines().size(), 1000u);
  LoadNotes();
  EXPECT_EQ(NoteTable[0], stored);
  EXPECT_EQ(NoteTable[1], FullEntry({3, 6, 2002}));
}

TEST_F(NoteEditorTest, ARowDraggedAboveTheFirstIsStoredAtItsNewPlaceWithItsLink) {
  NoteTable[0] = FullEntry(March5);
  OpenOn(March5);
  // Dragging row 3 up to row 1 moves each note together with its link and pushes rows 1 and 2 down
  // by one; row 4 and below stay.
  DragGridRow(*editor.Window()->sgNotes, 3, 1);
  ASSERT_EQ(Cell(1, 1), "note 3");
  editor.Window()->ButtonOk->click();
  const TNoteRecord& stored = NoteTable[0];
  EXPECT_EQ(stored.Notes[0].str(), "note 3");
  EXPECT_EQ(stored.NoteURLs[0].str(), "http://links.example/3.html");
  EXPECT_EQ(stored.Notes[1].str(), "note 1");
  EXPECT_EQ(stored.NoteURLs[1].str(), "http://links.example/1.html");
  EXPECT_EQ(stored.Notes[2].str(), "note 2");
  EXPECT_EQ(stored.NoteURLs[2].str(), "http://links.example/2.html");
  EXPECT_EQ(stored.Notes[3].str(), "note 4");
  EXPECT_EQ(NotesFileLines()[0], NoteLine(stored));
}

TEST_F(NoteEditorTest, CancelStoresNothingAndTheNextOpeningShowsTheStoredEntry) {
  NoteTable[0] = FullEntry(March5);
  // Copies of the table and the file bytes taken before opening, to compare after Cancel.
  const TNoteTable before = NoteTable;
  const std::string fileBefore = NotesFileBytes();
  OpenOn(March5);
  editor.Window()->sgNotes->SetCells(1, 1, "typed");
  editor.Window()->sgNotes->SetCells(2, 9, "typed link");
  editor.Window()->EditDateURL->setText("typed.html");
  editor.Window()->ButtonCancel->click();
  EXPECT_FALSE(editor.Window()->isVisible());
  EXPECT_TRUE(mainWindow->isEnabled());
  EXPECT_EQ(NoteTable, before);
  EXPECT_EQ(NotesFileBytes(), fileBefore);

  OpenOn(March5);
  EXPECT_EQ(Cell(1, 1), "note 1");
  EXPECT_EQ(Cell(2, 9), "http://links.example/9.html");
  EXPECT_EQ(editor.Window()->EditDateURL->text(), "http://links.example/day.html");
}

// A cell still being edited when the editor closes: its text must not reach the
// next opening, nor be stored by that opening's OK.
TEST_F(NoteEditorTest, ACellBeingEditedAtCancelLeavesNothingForTheNextOpening) {
  NoteTable[0] = FullEntry(March5);
  for (const bool byMouse : {true, false}) {
    SCOPED_TRACE(byMouse ? "Cancel clicked" : "Cancel by its handler");
    OpenOn(March5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.Window()));
    // Opens a line editor on cell 0,0, so one is still open when Cancel comes.
    editor.Window()->sgNotes->setCurrentCell(0, 0);
    editor.Window()->sgNotes->editItem(editor.Window()->sgNotes->item(0, 0));
    auto* cellEditor = editor.Window()->sgNotes->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(cellEditor, nullptr);
    cellEditor->setText("typed and cancelled");
    // A click moves focus off the open cell editor, which may commit its text to the cell; the
    // direct call closes with the editor still open, so both paths are checked.
    if (byMouse) {
      QTest::mouseClick(editor.Window()->ButtonCancel, Qt::LeftButton);
    } else {
      editor.Window()->ButtonCancelClick();
    }
    ASSERT_FALSE(editor.Window()->isVisible());
    EXPECT_EQ(NoteTable[0].Notes[0].str(), "note 1");

    OpenOn(March5);
    EXPECT_EQ(Cell(1, 1), "note 1");
    // OK at the next opening must store the entry unchanged, so no typed text was held back for
    // it.
    editor.Window()->ButtonOk->click();
    EXPECT_EQ(NoteTable[0].Notes[0].str(), "note 1");
  }
}

TEST_F(NoteEditorTest, CannotBeMadeSmallerThan550By340AndSplitsItsWidthBetweenTheColumns) {
  EXPECT_EQ(editor.Window()->size(), QSize(550, 340));
  // At 550 wide, columns 1 and 2 take 257 each and column 0 takes 20.
  EXPECT_EQ(editor.Window()->sgNotes->ColWidth(1), 257);
  OpenOn(March5);
  editor.Window()->resize(400, 200);
  EXPECT_EQ(editor.Window()->size(), QSize(550, 340));
  const struct {
    int width;
    int column;
  } cases[] = {{800, 382}, {801, 382}, {551, 257}, {550, 257}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    editor.Window()->resize(c.width, 400);
    EXPECT_EQ(editor.Window()->width(), c.width);
    EXPECT_EQ(editor.Window()->sgNotes->ColWidth(0), 20);
    EXPECT_EQ(editor.Window()->sgNotes->ColWidth(1), c.column);
    EXPECT_EQ(editor.Window()->sgNotes->ColWidth(2), c.column);
  }
}

// A grab of the hidden editor resizes it before it polishes it, and so before
// its controls are made.
TEST_F(NoteEditorTest, IsDrawnHiddenBeforeItsFirstUseWithItsColumnsPlaced) {
  // owned is used directly, not through the handle, so no first use has happened, yet the grab
  // already has the minimum size and placed columns.
  EXPECT_EQ(owned->grab().size(), QSize(550, 340));
  EXPECT_FALSE(owned->isVisible());
  EXPECT_EQ(owned->sgNotes->ColWidth(1), 257);
  EXPECT_EQ(owned->sgNotes->ColWidth(2), 257);
}

TEST_F(NoteEditorTest, AFailedWriteKeepsTheEditorOpenAndOkTriesAgain) {
  OpenOn(March5);
  editor.Window()->sgNotes->SetCells(1, 1, "kept");
  // With the folder gone the notes file cannot be written, and the error box is answered through
  // the dialog scope.
  std::filesystem::remove_all(Path("calendars"));
  editor.Window()->ButtonOk->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"Invalid filename"});
  EXPECT_TRUE(editor.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
  EXPECT_EQ(NoteTable[0].Notes[0].str(), "kept");  // already in the table

  // Once the folder is back, a second OK writes the table's entry, already stored, into a new file
  // and closes the editor.
  std::filesystem::create_directory(Path("calendars"));
  editor.Window()->ButtonOk->click();
  EXPECT_FALSE(editor.Window()->isVisible());
  EXPECT_TRUE(mainWindow->isEnabled());
  EXPECT_EQ(NotesFileLines()[0], NoteLine(NoteTable[0]));
}

// The typed entry has nowhere to go: the editor keeps it, so it can be copied
// before Cancel and a purge, and the notes file is not touched.
TEST_F(NoteEditorTest, AFullTableKeepsTheEditorOpenWithWhatWasTyped) {
  // Every slot holds a distinct date, and the file is saved from this full table before the editor
  // opens.
  for (int n = 0; n < NoteTableSize; ++n) NoteTable[n] = FullEntry({1, 1, 1900 + n});
  CurrentNote = NoteTable[0];
  SaveNotes(1, 1, 1900);
  const TNoteTable before = NoteTable;
  const std::string fileBefore = NotesFileBytes();
  struct stat st {};
  ASSERT_EQ(::stat(Path("calendars/default calendar").c_str(), &st), 0);
  // The file's inode is kept to tell whether the file is written again even when its bytes match.
  const ino_t inodeBefore = st.st_ino;

  OpenOn(March5);
  editor.Window()->sgNotes->SetCells(1, 1, "no room");
  editor.Window()->sgNotes->SetCells(2, 1, "http://links.example/room.html");
  editor.Window()->sgNotes->SetCells(1, 4, "fourth");
  // Typed key by key, so the date boxes take the text as typing would.
  QTest::keyClicks(editor.Window()->EditDateURL, "http://links.example/day.html");
  QTest::keyClicks(editor.Window()->EditDateImage, "sun.gif");
  QTest::mouseClick(editor.Window()->ButtonOk, Qt::LeftButton);

  // The full table is reported in Messages, and the editor stays open and modal with every typed
  // text in place.
  EXPECT_EQ(Messages, std::vector<std::string>{"Maximum entries exceeded. Purge old entries."});
  EXPECT_TRUE(editor.Window()->isVisible());
  EXPECT_FALSE(mainWindow->isEnabled());
  EXPECT_EQ(Cell(1, 1), "no room");
  EXPECT_EQ(Cell(2, 1), "http://links.example/room.html");
  EXPECT_EQ(Cell(1, 4), "fourth");
  EXPECT_EQ(editor.Window()->EditDateURL->text(), "http://links.example/day.html");
  EXPECT_EQ(editor.Window()->EditDateImage->text(), "sun.gif");
  EXPECT_EQ(NoteTable, before);
  EXPECT_EQ(NotesFileBytes(), fileBefore);
  ASSERT_EQ(::stat(Path("calendars/default calendar").c_str(), &st), 0);
  EXPECT_NE(st.st_ino, inodeBefore);  // written again from the table, as it was

  // Cancel then closes the editor and stores nothing, so the table and file are still those from
  // before.
  QTest::mouseClick(editor.Window()->ButtonCancel, Qt::LeftButton);
  EXPECT_FALSE(editor.Window()->isVisible());
  EXPECT_TRUE(mainWindow->isEnabled());
  EXPECT_EQ(NoteTable, before);
  EXPECT_EQ(NotesFileBytes(), fileBefore);
}

}  // namespace
