// The folder chooser of the window tests and the checks both programs' choosers pass.
#include "tests/support/folderchooser.h"

#include "data/state.h"
#include "platform/paths.h"
#include "tests/support/fixtures.h"
#include "tests/support/typing.h"
#include "widgets/latin1.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

namespace {

// The completer's list of matching folders is closed with Escape, as a click
// outside it would only close it. Qt's offscreen platform leaves the closed
// list the active window, where a desktop keeps the chooser active; the
// chooser is made active again.
void Settle(const TFolderChooser& chooser) {
  // The popup is the Directory box's completion list. Escape goes to it only while it shows, and
  // the activation below runs only when the chooser is not already the active window.
  QWidget* completions = chooser.DirectoryBox->completer()->popup();
  if (completions->isVisible()) QTest::keyClick(completions, Qt::Key_Escape);
  if (QApplication::activeWindow() == chooser.Dialog) return;
  chooser.Dialog->activateWindow();
  // qWaitFor keeps processing events for up to 5 s; a timeout only records a failure, so the
  // caller's keys or clicks still go ahead.
  if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == chooser.Dialog; }, 5000)) {
    ADD_FAILURE() << "the folder chooser is not the active window";
  }
}

void Click(const TFolderChooser& chooser, QPushButton* button) {
  Settle(chooser);
  QTest::mouseClick(button, Qt::LeftButton);
}

// The keys go to the Directory box: the user clicks into it when another
// control has the focus.
void FocusTheBox(const TFolderChooser& chooser) {
  // Up to three rounds: settle, wait 200 ms for the focus, else click into the box. After the
  // third click the focus is not checked again and the failure is recorded.
  for (int attempt = 0; attempt < 3; ++attempt) {
    Settle(chooser);
    if (QTest::qWaitFor([&] { return chooser.DirectoryBox->hasFocus(); }, 200)) return;
    QTest::mouseClick(chooser.DirectoryBox, Qt::LeftButton);
  }
  ADD_FAILURE() << "the Directory box takes no focus";
}

// Waits until the folder named is listed in the folder shown.
bool FindListed(const TFolderChooser& chooser, const QString& name, QAbstractItemView*& view, QModelIndex& item) {
  // Searches every item view of the dialog on each poll, for up to 5 s; view and item are set only
  // when it returns true.
  return QTest::qWaitFor(
      [&] {
        for (QAbstractItemView* candidate : chooser.Dialog->findChildren<QAbstractItemView*>()) {
          const QModelIndex root = candidate->rootIndex();
          // Hidden views and views rooted in a folder other than the one the dialog shows are
          // skipped, so a name is matched only in the listing of the shown folder.
          if (!candidate->isVisible() ||
              root.data(QFileSystemModel::FilePathRole).toString() != chooser.ShownFolder()) {
            continue;
          }
          // The search starts at the root's first child and stops at the first exact match of the
          // displayed name.
          const QModelIndexList found =
              candidate->model()->match(candidate->model()->index(0, 0, root), Qt::DisplayRole, name, 1,
                                        Qt::MatchExactly);
          if (!found.isEmpty()) {
            view = candidate;
            item = found.front();
            return true;
          }
        }
        return false;
      },
      5000);
}

}  // namespace

bool TFolderChooser::IsOpen() const { return Dialog->isVisible(); }

// The dialog's current folder as an absolute path; FindListed compares it with a view root's
// FilePathRole, and OpenFolder with the folder it expects to reach.
QString TFolderChooser::ShownFolder() const { return Dialog->directory().absolutePath(); }

void TFolderChooser::Type(const QString& text) const {
  // Each character is its own TypeText call, with 5 ms of events between, so the completer and the
  // dialog handle every keystroke in turn.
  FocusTheBox(*this);
  for (const QChar ch : text) {
    TypeText(DirectoryBox, QString(ch));
    QTest::qWait(5);
  }
}

void TFolderChooser::Choose(TWay way) const {
  if (way == ByClick) ClickChoose();
  if (way == ByReturn) PressReturn();
  if (way == ByDoubleClick) DoubleClickChoose();
}

void TFolderChooser::PressReturn() const {
  FocusTheBox(*this);
  QTest::keyClick(DirectoryBox, Qt::Key_Return);
}

void TFolderChooser::ClickChoose() const { Click(*this, ChooseButton); }

void TFolderChooser::DoubleClickChoose() const {
  // The first click may already close the chooser. Only when it stays open does the second half
  // follow: a press, a double-click event sent straight to the button, then a release.
  ClickChoose();
  if (!IsOpen()) return;
  const QPoint at = ChooseButton->rect().center();
  QTest::mousePress(ChooseButton, Qt::LeftButton, {}, at);
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), ChooseButton->mapToGlobal(QPointF(at)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ChooseButton, &twice);
  QTest::mouseRelease(ChooseButton, Qt::LeftButton, {}, at);
}

void TFolderChooser::Cancel() const { Click(*this, CancelButton); }

bool TFolderChooser::OpenFolder(const QString& name) const {
  Settle(*this);
  QAbstractItemView* view = nullptr;
  QModelIndex item;
  if (!FindListed(*this, name, view, item)) return false;
  // Scrolling first puts the item inside the viewport, so visualRect gives a point that hits it.
  view->scrollTo(item);
  // The target is worked out before the clicks, since a successful double click changes the shown
  // folder it is built from.
  const QString target = QDir(ShownFolder()).absoluteFilePath(name);
  const QPoint at = view->visualRect(item).center();
  // A click selects the item, then a double click opens it; success means the shown folder becomes
  // target within 5 s.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  return QTest::qWaitFor([&] { return ShownFolder() == target; }, 5000);
}

bool TFolderChooser::LeaveSelected(const QString& name) const {
  QAbstractItemView* view = nullptr;
  QModelIndex item;
  if (!FindListed(*this, name, view, item)) return false;
  // The row is selected through the selection model, without any mouse event.
  view->selectionModel()->select(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  return true;
}

bool TFolderChooser::OpenFolders(const std::string& osFolder) const {
  // relative_path drops the leading "/", so each part is opened from the folder shown; for an
  // absolute path the chooser must show the root first. An empty part, as after a trailing slash,
  // is skipped.
  for (const std::filesystem::path& part : std::filesystem::path(osFolder).relative_path()) {
    if (part.empty()) continue;
    if (!OpenFolder(PathToQt(part.string()))) {
      ADD_FAILURE() << "cannot open " << part;
      return false;
    }
  }
  return true;
}

// open() is expected to run the chooser modally, so the steps run inside this poll timer's
// callback, from within the dialog's own event loop. The poll checks every 10 ms for a visible
// modal QFileDialog and stops at the first it finds.
void DriveFolderChooser(const std::function<void()>& open, const std::function<void(const TFolderChooser&)>& steps) {
  bool opened = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    poll.stop();
    opened = true;
    TFolderChooser chooser;
    chooser.Dialog = dialog;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      // The Directory box is found as the buddy of the label reading "Directory:", and the buttons
      // by their texts, "&Choose" with its mnemonic ampersand.
      if (label->text() == "Directory:") chooser.DirectoryBox = qobject_cast<QLineEdit*>(label->buddy());
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text() == "&Choose") chooser.ChooseButton = button;
      if (button->text() == "Cancel") chooser.CancelButton = button;
    }
    if (chooser.DirectoryBox && chooser.ChooseButton && chooser.CancelButton) {
      steps(chooser);
    } else {
      ADD_FAILURE() << "the folder chooser lacks its Directory box, Choose or Cancel";
    }
    // Rejecting a chooser the steps left open lets open() return instead of blocking the test.
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the folder chooser was left open";
      dialog->reject();
    }
  });
  QTimer deadline;
  deadline.setSingleShot(true);
  // After 30 s every visible top-level dialog is rejected, so a chooser the poll never handled
  // cannot hang the run.
  QObject::connect(&deadline, &QTimer::timeout, [] {
    ADD_FAILURE() << "the folder chooser is still open";
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
    }
  });
  poll.start();
  deadline.start(30000);
  // Both timers live on this stack frame and are started before open(), which returns only once
  // the chooser is closed.
  open();
  if (!opened) ADD_FAILURE() << "no folder chooser opened";
}

std::string TCreatingChooser::Question(const std::string& folder) {
  return "The folder " + folder + " does not exist. Do you want to create it?";
}

void TCreatingChooser::ExpectMissingFoldersCreatedAfterYes() const {
  using W = TFolderChooser;
  const struct {
    const char* name;
    W::TWay way;
    bool parentExists;
  } cases[] = {
      {"Choose, parent there", W::ByClick, true},
      {"Choose, parent missing", W::ByClick, false},
      {"Return, parent there", W::ByReturn, true},
      {"Return, parent missing", W::ByReturn, false},
      {"double click, parent there", W::ByDoubleClick, true},
      {"double click, parent missing", W::ByDoubleClick, false},
  };
  // Every case works in its own fresh home folder (home1 to home6), so folders an earlier case
  // created cannot make a later one's path exist. Without a parent, four folders are missing
  // instead of three.
  std::filesystem::create_directories(Folder);
  Answers.AnswerYesNo = [](const std::string&) { return true; };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answers.Shown.clear();
    const std::string home = Folder + "home" + std::to_string(++n);
    if (c.parentExists) std::filesystem::create_directories(home);
    const std::string folder = home + "/new/a/b";
    DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
      chooser.Type(ToQt(folder));
      EXPECT_TRUE(chooser.ChooseButton->isEnabled());
      chooser.Choose(c.way);
      EXPECT_FALSE(chooser.IsOpen());
    });
    // Creating several levels still asks exactly one question, for the full path typed.
    EXPECT_EQ(Answers.Texts(TDialogKind::YesNo), std::vector<std::string>{Question(folder)});
    EXPECT_TRUE(Answers.Texts(TDialogKind::Warning).empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(Chosen(), folder);
    EXPECT_EQ(WorkingFolder(), ProgramDir);
  }
}

void TCreatingChooser::ExpectNoKeepsItOpen() const {
  std::filesystem::create_directories(Folder);
  const std::string before = Chosen();
  const std::string folder = Folder + "new/a/b";
  Answers.AnswerYesNo = [](const std::string&) { return false; };
  DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
    chooser.Type(ToQt(folder));
    // All three ways are tried in one chooser session after typing once. Each must ask at least
    // once, only the same question, leave the chooser open and create nothing.
    for (auto way : {TFolderChooser::ByClick, TFolderChooser::ByReturn, TFolderChooser::ByDoubleClick}) {
      SCOPED_TRACE(way);
      Answers.Shown.clear();
      chooser.Choose(way);
      EXPECT_THAT(Answers.Texts(TDialogKind::YesNo),
                  testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each(Question(folder))));
      EXPECT_TRUE(chooser.IsOpen());
      EXPECT_FALSE(std::filesystem::exists(Folder + "new"));
    }
    chooser.Cancel();
  });
  EXPECT_EQ(Chosen(), before);
  EXPECT_EQ(WorkingFolder(), ProgramDir);
}

void TCreatingChooser::ExpectUncreatableFoldersTold() const {
  WriteBytes(Folder + "plain file", "x");
  std::filesystem::create_directories(Folder + "locked");
  // Owner read and execute without write, so an ordinary user cannot make a folder inside it.
  std::filesystem::permissions(Folder + "locked",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const struct {
    const char* name;
    std::string folder;
    TFolderChooser::TWay way;
    bool stopsTheSuperuser;
  } cases[] = {
      {"under a file", Folder + "plain file/new", TFolderChooser::ByClick, true},
      {"deeper under a file", Folder + "plain file/new/a", TFolderChooser::ByReturn, true},
      {"under a read-only folder", Folder + "locked/new/a", TFolderChooser::ByDoubleClick, false},
  };
  const std::string before = Chosen();
  Answers.AnswerYesNo = [](const std::string&) { return true; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A superuser can still create folders in the read-only one, so that case runs only for other
    // users; a path under a plain file fails for anyone.
    if (!c.stopsTheSuperuser && ::geteuid() == 0) continue;
    Answers.Shown.clear();
    DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
      chooser.Type(ToQt(c.folder));
      chooser.Choose(c.way);
      EXPECT_THAT(Answers.Texts(TDialogKind::Warning),
                  testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each("Cannot create the folder " + c.folder)));
      EXPECT_TRUE(chooser.IsOpen());
      chooser.Cancel();
    });
    EXPECT_FALSE(std::filesystem::exists(c.folder));
    EXPECT_EQ(Chosen(), before);
    EXPECT_EQ(WorkingFolder(), ProgramDir);
  }
}

void TCreatingChooser::ExpectExistingFoldersAndNamesInTheFolderShown() const {
  const std::string there = Folder + "there";
  std::filesystem::create_directories(there + "/inner/deeper");
  Answers.AnswerYesNo = [](const std::string&) { return true; };
  Answers.Shown.clear();
  // Qt's dialog at times kept a folder that a part of the path typed so far
  // named, and took it: a few tries.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
      chooser.Type(ToQt(there + "/inner/deeper"));
      chooser.ClickChoose();
    });
    EXPECT_EQ(Chosen(), there + "/inner/deeper");
    EXPECT_EQ(WorkingFolder(), ProgramDir);
  }

  // The chooser is expected to open at the root here, which lets OpenFolders walk the absolute
  // path part by part.
  DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
    EXPECT_EQ(chooser.ShownFolder(), "/");
    ASSERT_TRUE(chooser.OpenFolders(there));
    chooser.ClickChoose();
  });
  EXPECT_EQ(Chosen(), there);
  EXPECT_TRUE(Answers.Texts(TDialogKind::YesNo).empty());

  DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
    ASSERT_TRUE(chooser.OpenFolders(there));
    // A relative name typed while a folder is shown is taken below that folder, and the question
    // names the full path.
    chooser.Type("new/a/b");
    chooser.PressReturn();
  });
  EXPECT_EQ(Chosen(), there + "/new/a/b");
  EXPECT_TRUE(std::filesystem::is_directory(there + "/new/a/b"));
  EXPECT_EQ(Answers.Texts(TDialogKind::YesNo), std::vector<std::string>{Question(there + "/new/a/b")});
  EXPECT_EQ(WorkingFolder(), ProgramDir);
}

std::vector<std::string> TCreatingChooser::ExpectUtf8FoldersChosenByteForByte() const {
  const std::string there = Folder + "B\xC3\xBC" "cher";                 // "Bücher"
  const std::string created = there + "/Neu \xC3\xBC" "n\xC3\xAF/2003";  // "Neu ünï"
  std::filesystem::create_directories(there);
  Answers.AnswerYesNo = [](const std::string&) { return true; };
  Answers.Shown.clear();
  DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
    // PathToQt converts the path's UTF-8 bytes for typing; both typing and browsing must give back
    // the same bytes from Chosen.
    chooser.Type(PathToQt(there));
    chooser.ClickChoose();
  });
  EXPECT_EQ(Chosen(), there);
  DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
    ASSERT_TRUE(chooser.OpenFolders(there));
    chooser.ClickChoose();
  });
  EXPECT_EQ(Chosen(), there);
  EXPECT_TRUE(Answers.Texts(TDialogKind::YesNo).empty());

  DriveFolderChooser(Open, [&](const TFolderChooser& chooser) {
    chooser.Type(PathToQt(created));
    chooser.PressReturn();
  });
  EXPECT_EQ(Answers.Texts(TDialogKind::YesNo), std::vector<std::string>{Question(PathText(created))});
  EXPECT_TRUE(Answers.Texts(TDialogKind::Warning).empty());
  EXPECT_TRUE(std::filesystem::is_directory(created));
  EXPECT_EQ(Chosen(), created);
  std::vector<std::string> made;
  // Listing every entry under Folder shows that only these three folders exist, so a folder made
  // under a differently converted name would appear as an extra entry.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder)) made.push_back(entry.path());
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{there, there + "/Neu \xC3\xBC" "n\xC3\xAF", created}));
  EXPECT_EQ(WorkingFolder(), ProgramDir);
  return {there, created};
}
