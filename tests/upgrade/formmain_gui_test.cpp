// Vantrel's window on the offscreen platform, driven through its controls.
#include "upgrade/formmain.h"

#include "data/state.h"
#include "platform/credentials.h"
#include "platform/paths.h"
#include "tests/support/fixtures.h"
#include "tests/support/folderchooser.h"
#include "tests/support/typing.h"
#include "tests/upgrade/year_bytes.h"
#include "widgets/dialogs.h"
#include "widgets/edits.h"
#include "widgets/latin1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <memory>

namespace {

using namespace year_bytes;
namespace fs = std::filesystem;

// The default old folder "C:\Program Files\Quillmont\calendars", relative to
// the working folder here.
constexpr const char* DefaultOldFolder = "C:/Program Files/Quillmont/calendars";

// Collects the box's item texts in the order the box holds them, so a test can compare that order
// with the folder's order as well as the sorted set.
std::vector<std::string> Items(const QComboBox* box) {
  std::vector<std::string> items;
  for (int i = 0; i < box->count(); ++i) items.push_back(FromQt(box->itemText(i)));
  return items;
}

// The visible entries of a folder in the order the file system gives them.
std::vector<std::string> FolderOrder(const std::string& folder) {
  // The form must keep the order the file system gives, unsorted, so the expected order is taken
  // from the same directory_iterator walk rather than written out; names starting with '.' are
  // dropped, which leaves ".hidden" out of the five entries SetUp makes visible.
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name[0] != '.') names.push_back(name);
  }
  return names;
}

// Takes its argument by value and sorts the copy bytewise, so upper-case "Alpha" comes before
// every lower-case name, as the expected list in ListFilledAtStartUnsorted shows.
std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Every test gets the same default old folder holding four subfolders, one hidden folder and one
// plain file. The window is made only on the first Form() call, so a fixture can build its folders
// before the constructor lists the old folder.
class FormMainTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Cleared here and again in TearDown so that credentials stored by one test never reach the
    // next.
    ResetCredentialStoreForTests();
    // Made out of name order, so that a sorted list would show.
    for (const char* name : {"zeta", "Alpha", "work", "m.old", ".hidden"}) {
      fs::create_directories(fs::path(DefaultOldFolder) / name);
    }
    // A file next to the folders: the expected list holds "plain file", so the calendar list takes
    // files as well as folders.
    WriteBytes(std::string(DefaultOldFolder) + "/plain file", "x");
  }
  void TearDown() override {
    // The window is destroyed before the credential store is reset and before the base fixture's
    // TearDown runs.
    form.reset();
    ResetCredentialStoreForTests();
    TempFolderTest::TearDown();
  }
  TFormMain& Form() {
    if (!form) form = std::make_unique<TFormMain>();
    return *form;
  }

  // answers records every box and chooser the form raises and supplies their replies; scope holds
  // a reference to it, so it must be declared first, and form comes last so that it is destroyed
  // before both.
  TDialogAnswers answers;
  TDialogScope scope{answers};
  std::unique_ptr<TFormMain> form;
};

TEST_F(FormMainTest, ControlsAndDefaults) {
  TFormMain& f = Form();
  EXPECT_EQ(f.windowTitle(), "Upgrade Quillmont 3.00 to 4.00");
  EXPECT_EQ(f.EditOldPath->Text(), "C:\\Program Files\\Quillmont\\calendars");
  EXPECT_EQ(f.EditNewPath->Text(), "C:\\Program Files\\Quillmont 4\\calendars");
  EXPECT_EQ(f.Label3->text(), "Path to version 3.00 calendar data files");
  EXPECT_EQ(f.Label4->text(), "Path to version 4.00 calendar data files");
  EXPECT_EQ(f.Label1->text(), "Select old calendar to convert");
  EXPECT_EQ(f.Label2->text(), "Select year");
  EXPECT_EQ(f.ButtonOldPath->text(), "...");
  EXPECT_EQ(f.ButtonNewPath->text(), "...");
  EXPECT_EQ(f.ButtonConvert->text(), "Convert");
  EXPECT_EQ(f.ButtonExit->text(), "Exit");
  EXPECT_TRUE(f.cbOldCalendars->isEditable());
  EXPECT_EQ(f.cbOldCalendars->currentText().toStdString(), "");
  EXPECT_EQ(f.seYear->Text(), "2001");
  EXPECT_EQ(f.YearValue(), 2001);
  // 32767 is QLineEdit's own default maximum.
  EXPECT_EQ(f.EditOldPath->maxLength(), 32767);  // no length limit
  for (QWidget* w : f.findChildren<QWidget*>()) EXPECT_TRUE(w->toolTip().isEmpty());

  // Focus order, starting at the calendar box.
  const std::vector<QWidget*> order = {f.cbOldCalendars, f.ButtonConvert, f.seYear,      f.ButtonExit,
                                       f.ButtonOldPath,  f.ButtonNewPath, f.EditOldPath, f.EditNewPath};
  // Walks the whole focus chain once, from the calendar box back round to it. Each widget is
  // mapped to the nearest of its ancestors that is in order, so the inner line edits of the combo
  // box and the spin field count as their control. Each control is recorded the first time it is
  // met, and widgets outside every listed control, such as the labels, map to null and are
  // skipped.
  std::vector<QWidget*> seen;
  QWidget* w = f.cbOldCalendars;
  do {
    QWidget* owner = w;
    // Inner line edits stand for their control.
    while (owner && std::find(order.begin(), order.end(), owner) == order.end()) owner = owner->parentWidget();
    if (owner && (seen.empty() || seen.back() != owner) &&
        std::find(seen.begin(), seen.end(), owner) == seen.end()) {
      seen.push_back(owner);
    }
    w = w->nextInFocusChain();
  } while (w != f.cbOldCalendars);
  EXPECT_EQ(seen, order);
  // focusWidget gives the child that holds focus within the window even though the window is not
  // shown here.
  EXPECT_EQ(f.focusWidget(), f.cbOldCalendars);
}

TEST_F(FormMainTest, ListFilledAtStartUnsorted) {
  const std::vector<std::string> expected = {"Alpha", "m.old", "plain file", "work", "zeta"};
  const std::vector<std::string> items = Items(Form().cbOldCalendars);
  EXPECT_EQ(Sorted(items), expected);
  // Compared unsorted: the form must list the entries exactly as the directory walk yields them.
  EXPECT_EQ(items, FolderOrder(DefaultOldFolder));
  // No item is picked at start: the edit text stays empty although the list has five entries.
  EXPECT_EQ(Form().cbOldCalendars->currentText().toStdString(), "");
}

TEST_F(FormMainTest, OldPathChooserRefillsTheListAfterOkAndCancel) {
  fs::create_directories(Path("v3/one"));
  fs::create_directories(Path("v3/two"));
  TFormMain& f = Form();
  // The lambda captures answer by reference, so the reset() further down turns the same handler
  // into a Cancel.
  std::optional<std::string> answer = Folder() + "v3";
  answers.AnswerFolder = [&](const std::string&) {
    fs::current_path("/");  // the chooser may move the working folder
    return answer;
  };

  // A text is typed before each click so that the test shows refilling the list also clears it.
  f.cbOldCalendars->setEditText("typed");
  f.ButtonOldPath->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Folder), std::vector<std::string>{"/"});
  EXPECT_EQ(f.EditOldPath->Text(), Folder() + "v3");
  EXPECT_EQ(Sorted(Items(f.cbOldCalendars)), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(f.cbOldCalendars->currentText().toStdString(), "");
  // The working folder is back at ProgramDir after the chooser, although the handler moved it to
  // "/".
  EXPECT_EQ(WorkingFolder(), ProgramDir);

  // Cancel: the same folder is listed afresh, once.
  fs::create_directories(Path("v3/three"));
  // A nullopt reply is Cancel; the path stays, yet the list is read again, so "three", made after
  // the first listing, now shows.
  answer.reset();
  f.cbOldCalendars->setEditText("typed");
  f.ButtonOldPath->click();
  EXPECT_EQ(f.EditOldPath->Text(), Folder() + "v3");
  EXPECT_EQ(Sorted(Items(f.cbOldCalendars)), (std::vector<std::string>{"one", "three", "two"}));
  EXPECT_EQ(f.cbOldCalendars->currentText().toStdString(), "");
  EXPECT_EQ(WorkingFolder(), ProgramDir);

  // A folder that cannot be searched gives an empty list.
  f.EditOldPath->SetText(Folder() + "absent");
  f.ButtonOldPath->click();
  EXPECT_EQ(f.cbOldCalendars->count(), 0);
  EXPECT_TRUE(answers.Texts(TDialogKind::Error).empty());
}

TEST_F(FormMainTest, NewPathChooser) {
  TFormMain& f = Form();
  std::optional<std::string> answer = Folder() + "v4/calendars";
  answers.AnswerFolder = [&](const std::string&) {
    fs::current_path("/");
    return answer;
  };
  // The chosen folder does not exist yet; answering yes to the question creates it.
  answers.AnswerYesNo = [](const std::string&) { return true; };  // create the missing folder
  f.ButtonNewPath->click();
  EXPECT_EQ(f.EditNewPath->Text(), Folder() + "v4/calendars");
  EXPECT_TRUE(fs::is_directory(Path("v4/calendars")));
  EXPECT_EQ(WorkingFolder(), ProgramDir);
  // The five entries from SetUp: choosing a new path leaves the old folder's list untouched.
  EXPECT_EQ(f.cbOldCalendars->count(), 5);  // the old list stays

  // Cancel keeps the path chosen before.
  answer.reset();
  f.ButtonNewPath->click();
  EXPECT_EQ(f.EditNewPath->Text(), Folder() + "v4/calendars");
  EXPECT_EQ(WorkingFolder(), ProgramDir);
}

// The real folder choosers behind the two "..." buttons, typed into and
// clicked; only the boxes they raise are answered here.
class FormMainChooserTest : public FormMainTest {
 protected:
  void SetUp() override {
    FormMainTest::SetUp();
    // The form's chooser buttons now open Qt's own folder dialog, which the helpers drive, instead
    // of answering through AnswerFolder.
    answers.RealFolderChooser = true;
    Form().show();
  }
  // The two factories differ only in the button that opens the chooser, the edit box read
  // afterwards, and the base folder, "new path/" or "old path/", so that their folders never meet.
  TCreatingChooser NewPath() {
    return {[this] { Form().ButtonNewPath->click(); }, [this] { return Form().EditNewPath->Path(); }, answers,
            Folder() + "new path/"};
  }
  TCreatingChooser OldPath() {
    return {[this] { Form().ButtonOldPath->click(); }, [this] { return Form().EditOldPath->Path(); }, answers,
            Folder() + "old path/"};
  }
};

TEST_F(FormMainChooserTest, ATypedFolderThatDoesNotExistIsCreatedAfterYes) {
  NewPath().ExpectMissingFoldersCreatedAfterYes();
  OldPath().ExpectMissingFoldersCreatedAfterYes();
  // The old-path chooser ended on a newly created, empty folder, and the list was refilled from
  // it.
  EXPECT_EQ(Form().cbOldCalendars->count(), 0);  // the new folder is listed: empty
}

TEST_F(FormMainChooserTest, NoKeepsTheChooserOpenAndCreatesNothing) {
  NewPath().ExpectNoKeepsItOpen();
  OldPath().ExpectNoKeepsItOpen();
}

TEST_F(FormMainChooserTest, AFolderThatCannotBeCreatedIsToldAndTheChooserStaysOpen) {
  NewPath().ExpectUncreatableFoldersTold();
}

TEST_F(FormMainChooserTest, ExistingFoldersAreChosenAsBeforeAndTypedNamesAreTakenInTheFolderShown) {
  NewPath().ExpectExistingFoldersAndNamesInTheFolderShown();
  // The old-path chooser lists the folder chosen.
  fs::create_directories(Path("v3/one"));
  DriveFolderChooser([this] { Form().ButtonOldPath->click(); },
                     [&](const TFolderChooser& chooser) {
                       chooser.Type(ToQt(Folder() + "v3"));
                       chooser.ClickChoose();
                     });
  EXPECT_EQ(Form().EditOldPath->Text(), Folder() + "v3");
  EXPECT_EQ(Items(Form().cbOldCalendars), std::vector<std::string>{"one"});
}

// Folders named in UTF-8 as the desktop names them, picked in the choosers,
// are the folders the conversion reads and writes, byte for byte.
TEST_F(FormMainChooserTest, FoldersNamedInUtf8AreChosenByteForByteAndTheConversionUsesThem) {
  OldPath().ExpectUtf8FoldersChosenByteForByte();
  // The last folder the new-path chooser chose is kept as the conversion's target.
  const std::string newFolder = NewPath().ExpectUtf8FoldersChosenByteForByte().back();
  const std::string oldFolder = Folder() + "Old \xC3\xBCn\xC3\xAF";  // "Old ünï"
  std::string rec = Record(7, 4, 1990);
  PutText(rec, NoteAt(0), "Fireworks");
  WriteBytes(oldFolder + "/work/dayquill.1990", rec);
  DriveFolderChooser([this] { Form().ButtonOldPath->click(); },
                     [&](const TFolderChooser& chooser) {
                       ASSERT_TRUE(chooser.OpenFolders(oldFolder));
                       chooser.ClickChoose();
                     });
  EXPECT_EQ(Form().EditOldPath->Path(), oldFolder);
  // Path() gives the raw bytes while text() is the shown string: the shown text must be those
  // bytes read as UTF-8.
  EXPECT_EQ(Form().EditOldPath->text(), QString::fromUtf8(oldFolder));
  EXPECT_EQ(Form().EditNewPath->text(), QString::fromUtf8(newFolder));
  EXPECT_EQ(Items(Form().cbOldCalendars), std::vector<std::string>{"work"});
  Form().cbOldCalendars->setCurrentIndex(0);
  Form().seYear->SetText("1990");
  // Earlier chooser boxes are cleared, so only what Convert raises is checked.
  answers.Shown.clear();
  Form().ButtonConvert->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Conversion complete"});
  // The notes file starts with the record's month, day, year and first note as quoted,
  // comma-separated fields.
  EXPECT_TRUE(ReadBytes(newFolder + "/work").starts_with("\"7\",\"4\",\"1990\",\"Fireworks\""));
  EXPECT_TRUE(fs::is_regular_file(newFolder + "/work.cfg"));
  EXPECT_TRUE(fs::is_regular_file(newFolder + "/work.rcr"));
}

// The cases show the year clamped to 1990..2010: 1989 gives 1990 and 2011 gives 2010. A text that
// is not a number, the empty text, "-" and a value too large for an int all give 1990. Convert
// writes the clamped number back only when the text was a number out of range ("-5" shows "1990");
// any other text is left as typed.
TEST_F(FormMainTest, YearValueOfTheSpinField) {
  const struct {
    const char* text;
    int year;
    const char* shown;  // the text after Convert took the value
  } cases[] = {
      {"2001", 2001, "2001"}, {"1990", 1990, "1990"}, {"2010", 2010, "2010"}, {"+2005", 2005, "+2005"},
      {"1989", 1990, "1990"}, {"2011", 2010, "2010"}, {"-5", 1990, "1990"},   {"", 1990, ""},
      {"-", 1990, "-"},       {"99999999999", 1990, "99999999999"},
  };
  TFormMain& f = Form();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    f.seYear->SetText(c.text);
    EXPECT_EQ(f.YearValue(), c.year);
    f.ButtonConvert->click();
    EXPECT_EQ(f.seYear->Text(), c.shown);
  }
}

class FormMainConvertTest : public FormMainTest {
 protected:
  // One 1990 record in v3/work holding the note "Fireworks"; the calendar is set as typed text
  // through setEditText, not chosen from the list.
  void SetUp() override {
    FormMainTest::SetUp();
    fs::create_directories(Path("v3/work"));
    fs::create_directories(Path("v4"));
    std::string rec = Record(7, 4, 1990);
    PutText(rec, NoteAt(0), "Fireworks");
    WriteBytes(Path("v3/work/dayquill.1990"), rec);
    TFormMain& f = Form();
    f.EditOldPath->SetText(Folder() + "v3");
    f.EditNewPath->SetText(Folder() + "v4");
    f.cbOldCalendars->setEditText("work");
  }
};

TEST_F(FormMainConvertTest, ConvertThroughTheButton) {
  TFormMain& f = Form();
  f.seYear->SetText("not a year");  // a text that is no number converts 1990
  f.ButtonConvert->click();
  // Exactly one box: the completion message, with no error.
  ASSERT_EQ(answers.Shown.size(), 1u);
  EXPECT_EQ(answers.Shown[0].Kind, TDialogKind::Plain);
  EXPECT_EQ(answers.Shown[0].Text, "Conversion complete");
  // No application title: the program file's name.
  EXPECT_EQ(answers.Shown[0].Title, "upgrade_formmain_gui_test");
  // A notes line holds 25 quoted fields: the 4 taken from the record, then 21 empty ones (fields 5
  // to 25), and ends in CR LF.
  std::string line = "\"7\",\"4\",\"1990\",\"Fireworks\"";
  for (int field = 5; field <= 25; ++field) line += ",\"\"";
  EXPECT_EQ(ReadBytes(Path("v4/work")), line + "\r\n");
  // The conversion also writes the .cfg and .rcr files beside the notes file.
  EXPECT_TRUE(fs::exists(Path("v4/work.cfg")));
  EXPECT_TRUE(fs::exists(Path("v4/work.rcr")));

  // Another year without a file: nothing more written, and the box says so.
  f.seYear->SetText("2002");
  const std::string notes = ReadBytes(Path("v4/work"));
  f.ButtonConvert->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Plain),
            (std::vector<std::string>{"Conversion complete",
                                      "No year file dayquill.2002 was found for this calendar: nothing was converted."}));
  // The notes file is unchanged byte for byte after a year that has no file.
  EXPECT_EQ(ReadBytes(Path("v4/work")), notes);
}

// Folders typed in the path boxes, named in UTF-8, are the ones used.
TEST_F(FormMainConvertTest, FoldersTypedInUtf8AreTheOnesUsed) {
  const std::string oldFolder = Path("Old \xC3\xBCn\xC3\xAF");  // "Old ünï"
  const std::string newFolder = Path("Neu \xC3\xBC");            // "Neu ü"
  fs::create_directories(newFolder);
  // Renaming v3 moves the year file along with it, so the record is found only through the UTF-8
  // path.
  fs::rename(Path("v3"), oldFolder);
  TFormMain& f = Form();
  for (TEdit* box : {f.EditOldPath, f.EditNewPath}) box->clear();
  // The paths are typed key by key, so they pass through the edit's own input handling rather than
  // through SetText.
  TypeText(f.EditOldPath, QString::fromUtf8(oldFolder));
  TypeText(f.EditNewPath, QString::fromUtf8(newFolder));
  f.seYear->SetText("1990");
  f.ButtonConvert->click();
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Conversion complete"});
  EXPECT_TRUE(ReadBytes(newFolder + "/work").starts_with("\"7\",\"4\",\"1990\",\"Fireworks\""));
  EXPECT_TRUE(fs::is_regular_file(newFolder + "/work.cfg"));
}

TEST_F(FormMainConvertTest, FailureShowsTheErrorBoxOnly) {
  TFormMain& f = Form();
  f.seYear->SetText("1990");
  // A target folder that does not exist makes the conversion fail with "Invalid filename"; it
  // raises no completion box and does not create the folder.
  f.EditNewPath->SetText(Folder() + "absent");
  f.ButtonConvert->click();
  ASSERT_EQ(answers.Shown.size(), 1u);
  EXPECT_EQ(answers.Shown[0].Kind, TDialogKind::Error);
  EXPECT_EQ(answers.Shown[0].Text, "Invalid filename");
  EXPECT_FALSE(fs::exists(Path("absent")));
}

// A notes file with lines after a Ctrl-Z: the converted year goes where
// Dayquill reads it, the file as it was is kept, and the box says where;
// also when the conversion then fails.
TEST_F(FormMainConvertTest, LinesAfterACtrlZAreKeptAndTheBoxSaysWhere) {
  TFormMain& f = Form();
  f.seYear->SetText("1990");
  std::string line = "\"7\",\"4\",\"1990\",\"Fireworks\"";
  for (int field = 5; field <= 25; ++field) line += ",\"\"";
  line += "\r\n";
  const std::string old = "\"3\",\"4\",\"2000\",\"old\"\r\n";
  // Byte 0x1A, Ctrl-Z, sits between the old line and a line typed after it.
  const std::string original = old + "\x1A" + "\"3\",\"5\",\"2000\",\"typed after the mark\"\r\n";
  const std::string notice = "The notes file held lines after a Ctrl-Z, which ends the file for every reader: the "
                             "file as it was is kept in \"" + Path("v4/work.kept") +
                             "\", and the converted year follows the lines before the Ctrl-Z.";
  WriteBytes(Path("v4/work"), original);
  f.ButtonConvert->click();
  // One box holds the completion message, a blank line and the notice.
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"Conversion complete\n\n" + notice});
  // The notes file keeps only the lines before the Ctrl-Z and then takes the converted year; the
  // line after the mark is gone from it and survives only in work.kept.
  EXPECT_EQ(ReadBytes(Path("v4/work")), old + line);
  EXPECT_EQ(ReadBytes(Path("v4/work.kept")), original);

  // A year file cut short ends the conversion: the copy is told of first.
  answers.Shown.clear();
  // The kept copy is removed, so the second run must write it afresh.
  fs::remove(Path("v4/work.kept"));
  WriteBytes(Path("v4/work"), original);
  // 2000 bytes are fewer than one 2160-byte record, so reading the year fails part way.
  WriteBytes(Path("v3/work/dayquill.1990"), Record(7, 4, 1990).substr(0, 2000));
  f.ButtonConvert->click();
  // The notice comes first, then the read error; the kept copy is written before the failure.
  ASSERT_EQ(answers.Shown.size(), 2u);
  EXPECT_EQ(answers.Shown[0].Kind, TDialogKind::Plain);
  EXPECT_EQ(answers.Shown[0].Text, notice);
  EXPECT_EQ(answers.Shown[1].Kind, TDialogKind::Error);
  EXPECT_EQ(answers.Shown[1].Text, "Read beyond end of file");
  EXPECT_EQ(ReadBytes(Path("v4/work.kept")), original);
}

TEST_F(FormMainTest, ExitEndsTheMessageLoop) {
  TFormMain& f = Form();
  f.show();
  // Clicks Exit once the event loop below has started.
  QTimer::singleShot(0, f.ButtonExit, &QPushButton::click);
  // Exit did nothing; bound to the window, so that it cannot end a later test's event loops.
  QTimer::singleShot(5000, &f, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0);
}

}  // namespace
