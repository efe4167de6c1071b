// The seam for boxes and choosers, the real folder chooser, and the handler
// helper that shows errors.
#include "widgets/dialogs.h"

#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/support/folderchooser.h"

#include <QApplication>
#include <QChildEvent>
#include <QFileInfo>
#include <QLineEdit>

#include <filesystem>
#include <optional>
#include <string>

namespace {

class DialogsTest : public TempFolderTest {
 protected:
  TDialogAnswers answers;
  TDialogScope scope{answers};
};

// Each box is recorded with its kind, the title set by SetApplicationTitle and its text; AskYesNo
// is recorded the same way and returns the handler's reply.
TEST_F(DialogsTest, BoxesCarryTheApplicationTitleAndTheirKind) {
  SetApplicationTitle("Quillmont");
  ShowPlainBox("FTP settings are not complete");
  ShowInformationBox("New directory created");
  ShowWarningBox("Cannot create directory. Check syntax");
  ShowErrorBox("File not found");
  answers.AnswerYesNo = [](const std::string&) { return true; };
  EXPECT_TRUE(AskYesNo("Create?"));

  const std::vector<TShownDialog> expected = {
      {TDialogKind::Plain, "Quillmont", "FTP settings are not complete"},
      {TDialogKind::Information, "Quillmont", "New directory created"},
      {TDialogKind::Warning, "Quillmont", "Cannot create directory. Check syntax"},
      {TDialogKind::Error, "Quillmont", "File not found"},
      {TDialogKind::YesNo, "Quillmont", "Create?"},
  };
  EXPECT_EQ(answers.Shown, expected);
}

// With no reply handlers set, the question is answered no and each chooser returns nothing. All
// five are still recorded; the folder chooser records its start folder and the font chooser the
// font it was given.
TEST_F(DialogsTest, UnansweredQuestionsAreNoAndUnansweredChoosersCancel) {
  EXPECT_FALSE(AskYesNo("Create?"));
  EXPECT_FALSE(ChooseFile(TFileRequest{}));
  EXPECT_FALSE(ChooseFolder("/", true));
  EXPECT_FALSE(ChooseFont("Comic Sans MS"));
  EXPECT_FALSE(ChooseColour(0));
  EXPECT_EQ(answers.Shown.size(), 5u);
  EXPECT_EQ(answers.Texts(TDialogKind::Folder), std::vector<std::string>{"/"});
  EXPECT_EQ(answers.Texts(TDialogKind::Font), std::vector<std::string>{"Comic Sans MS"});
}

// The inner scope takes over the boxes while it lives; when it ends, boxes reach the fixture's
// answers again.
TEST_F(DialogsTest, AScopePutsThePreviousHandlerBack) {
  {
    TDialogAnswers inner;
    TDialogScope innerScope(inner);
    ShowPlainBox("inner");
    EXPECT_EQ(inner.Texts(TDialogKind::Plain), std::vector<std::string>{"inner"});
  }
  ShowPlainBox("outer");
  EXPECT_EQ(answers.Texts(TDialogKind::Plain), std::vector<std::string>{"outer"});
}

TEST_F(DialogsTest, RunHandlerShowsTheMessageOfAnErrorOnce) {
  int after = 0;
  // The statement after the throw never runs; the error's message is shown once in an error box
  // and RunHandler returns false.
  EXPECT_FALSE(RunHandler([&] {
    throw EInOutError(ioFileNotFound);
    ++after;
  }));
  EXPECT_TRUE(RunHandler([&] { ++after; }));
  EXPECT_EQ(after, 1);
  EXPECT_EQ(answers.Texts(TDialogKind::Error), std::vector<std::string>{"File not found"});
}

TEST_F(DialogsTest, AFolderThatDoesNotExistIsCreatedOnlyAfterYes) {
  const std::string folder = Path("out/pages");
  answers.AnswerFolder = [&](const std::string&) { return folder; };

  // With no AnswerYesNo set the question is answered no, so nothing is returned and no folder is
  // made.
  EXPECT_FALSE(ChooseFolder("/", true));  // No
  EXPECT_FALSE(std::filesystem::exists(folder));

  answers.AnswerYesNo = [](const std::string&) { return true; };
  EXPECT_EQ(ChooseFolder("/", true), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // One question was asked for each of the two calls so far.
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo).size(), 2u);

  // An existing folder is taken without a question.
  EXPECT_EQ(ChooseFolder("/", true), folder);
  EXPECT_EQ(answers.Texts(TDialogKind::YesNo).size(), 2u);
}

TEST_F(DialogsTest, AFolderThatCannotBeCreatedIsToldInAWarningBox) {
  WriteBytes(Path("plain file"), "x");
  answers.AnswerYesNo = [](const std::string&) { return true; };
  // The parent is a plain file, so the folder cannot be made even after yes; one warning box tells
  // of it and false is returned.
  EXPECT_FALSE(OfferToCreateFolder(Path("plain file/sub")));
  EXPECT_EQ(answers.Texts(TDialogKind::Warning).size(), 1u);
}

// A Qt whose folder chooser names its Directory box otherwise: the box is
// renamed the moment Qt names it, so the chooser made meanwhile does not find it.
class TRenamedDirectoryBox : public QObject {
 public:
  TRenamedDirectoryBox() { QApplication::instance()->installEventFilter(this); }
  ~TRenamedDirectoryBox() override { QApplication::instance()->removeEventFilter(this); }
  int Renamed = 0;

 protected:
  // Watches every child added anywhere in the application. When a line edit is given the name
  // "fileNameEdit", it is renamed at once and counted. Renaming raises objectNameChanged again
  // with "renamed", which fails the name check, so the rename does not repeat. Returning false
  // lets every event carry on as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ChildAdded) return false;
    QObject* child = static_cast<QChildEvent*>(event)->child();
    connect(child, &QObject::objectNameChanged, this, [this, child](const QString& name) {
      if (name != "fileNameEdit" || !qobject_cast<QLineEdit*>(child)) return;
      child->setObjectName("renamed");
      ++Renamed;
    });
    return false;
  }
};

class FolderChooserTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    // Chooser() then drives Qt's own folder dialog instead of AnswerFolder.
    answers.RealFolderChooser = true;
  }
  TCreatingChooser Chooser() {
    // chosen is written only when the chooser returns a folder, so a Cancel leaves the value from
    // before.
    const auto open = [this] {
      if (std::optional<std::string> folder = ChooseFolder("/", true)) chosen = *folder;
    };
    return {open, [this] { return chosen; }, answers, Folder() + "pages/"};
  }
  std::string chosen;
};

// Qt's chooser at times keeps a folder selected in its list that the path
// typed so far named: what the Directory box names is chosen all the same.
TEST_F(FolderChooserTest, AFolderLeftSelectedInTheListGivesWayToWhatTheBoxNames) {
  const std::string there = Folder() + "there";
  for (const char* name : {"inner", "other"}) std::filesystem::create_directories(there + "/" + name);
  // Runs once with the Directory box found and once with the filter renaming it, and each run must
  // choose the same folder.
  for (const bool boxFound : {true, false}) {
    SCOPED_TRACE(boxFound ? "box found" : "box not found");
    std::optional<TRenamedDirectoryBox> renamed;
    // The filter is installed only for the second run and removed when the optional goes out of
    // scope.
    if (!boxFound) renamed.emplace();
    chosen.clear();
    DriveFolderChooser(Chooser().Open, [&](const TFolderChooser& chooser) {
      ASSERT_TRUE(chooser.OpenFolders(there));
      chooser.Type("other");
      ASSERT_TRUE(chooser.LeaveSelected("inner"));
      chooser.ClickChoose();
    });
    EXPECT_EQ(chosen, there + "/other");
    // In the second run the rename must actually have happened, or that run would only repeat the
    // first.
    EXPECT_TRUE(boxFound || renamed->Renamed > 0);
  }
}

// Without its Directory box found the chooser still creates a folder typed
// that does not exist, and takes an existing one as before.
TEST_F(FolderChooserTest, WithoutItsDirectoryBoxFoundItStillCreatesAndChooses) {
  // Installed for the whole test, so all three checks run without the Directory box being found.
  TRenamedDirectoryBox renamed;
  Chooser().ExpectMissingFoldersCreatedAfterYes();
  Chooser().ExpectNoKeepsItOpen();
  Chooser().ExpectExistingFoldersAndNamesInTheFolderShown();
  EXPECT_GT(renamed.Renamed, 0);
}

}  // namespace
