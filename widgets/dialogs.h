// The one seam for message boxes and choosers: windows ask here, and a
// replaceable handler answers (the real Qt dialogs, or a test's answers).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class TDialogKind { Plain, YesNo, Information, Warning, Error, File, Folder, Font, Colour };

// What a box or chooser was asked to show: the title and text of a box, the
// start folder of a folder chooser, the start face of a font chooser, ...
struct TShownDialog {
  TDialogKind Kind = TDialogKind::Plain;
  std::string Title;
  std::string Text;
  bool operator==(const TShownDialog&) const = default;
};

// A file chooser: filters as "HTML files (*.html)|*.htm;*.html" pairs of
// description and patterns; FilterIndex counts from 0.
struct TFileRequest {
  std::vector<std::string> FilterNames;
  std::vector<std::string> FilterPatterns;  // "*.htm;*.html", one per name
  int FilterIndex = 0;
  std::string FileName;  // start file name, may be empty
  bool MustExist = true;
};
struct TFileChoice {
  std::string FileName;  // full operating-system path
  int FilterIndex = 0;
};

// The answers to every box and chooser. Boxes show a text; the Yes/No box
// gives true for Yes; a chooser gives nothing when cancelled.
class TDialogHandler {
 public:
  virtual ~TDialogHandler() = default;
  virtual void Box(TDialogKind kind, const std::string& title, const std::string& text) = 0;
  virtual bool YesNo(const std::string& title, const std::string& text) = 0;
  virtual std::optional<TFileChoice> File(const TFileRequest& request) = 0;
  // startFolder is an operating-system folder; allowCreate lets the user name a
  // folder that does not exist, which is created after a Yes (OfferToCreateFolder).
  virtual std::optional<std::string> Folder(const std::string& startFolder, bool allowCreate) = 0;
  virtual std::optional<std::string> Font(const std::string& startFace) = 0;
  // Colours in the platform form: red in the lowest byte (00BBGGRR).
  virtual std::optional<uint32_t> Colour(uint32_t startColour) = 0;
};

// Answers without a person, for tests: each kind answers through its
// function when set, otherwise No / cancel. Everything asked is recorded.
struct TDialogAnswers : TDialogHandler {
  std::function<bool(const std::string& text)> AnswerYesNo;
  std::function<std::optional<TFileChoice>(const TFileRequest&)> AnswerFile;
  std::function<std::optional<std::string>(const std::string& startFolder)> AnswerFolder;
  std::function<std::optional<std::string>(const std::string& startFace)> AnswerFont;
  std::function<std::optional<uint32_t>(uint32_t startColour)> AnswerColour;
  // Runs inside each box as it is shown (a test can look at the windows then).
  std::function<void(const TShownDialog&)> WhileShown;
  // The folder chooser is the real dialog, for a test that drives it with key
  // presses and clicks; the boxes it raises still come here.
  bool RealFolderChooser = false;

  std::vector<TShownDialog> Shown;
  // The texts of the shown dialogs of one kind, in order.
  std::vector<std::string> Texts(TDialogKind kind) const;

  void Box(TDialogKind kind, const std::string& title, const std::string& text) override;
  bool YesNo(const std::string& title, const std::string& text) override;
  std::optional<TFileChoice> File(const TFileRequest& request) override;
  std::optional<std::string> Folder(const std::string& startFolder, bool allowCreate) override;
  std::optional<std::string> Font(const std::string& startFace) override;
  std::optional<uint32_t> Colour(uint32_t startColour) override;
};

// Installs handler for the life of the scope, then puts the previous one back.
class TDialogScope {
 public:
  explicit TDialogScope(TDialogHandler& handler);
  ~TDialogScope();
  TDialogScope(const TDialogScope&) = delete;
  TDialogScope& operator=(const TDialogScope&) = delete;

 private:
  TDialogHandler* previous_;
};

// The handler in use: the installed one, or the real dialogs.
TDialogHandler& Dialogs();

// The title of the boxes: the application's title, or the program file's name
// when none was set.
std::string ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// A plain box with one OK button (the system's ShowMessage).
void ShowPlainBox(const std::string& text);
// Yes and No; true for Yes.
bool AskYesNo(const std::string& text);
void ShowInformationBox(const std::string& text);
void ShowWarningBox(const std::string& text);
// The error box for a failed command: the exception's message.
void ShowErrorBox(const std::string& message);

std::optional<TFileChoice> ChooseFile(const TFileRequest& request);
std::optional<std::string> ChooseFolder(const std::string& startFolder, bool allowCreate);
std::optional<std::string> ChooseFont(const std::string& startFace);
std::optional<uint32_t> ChooseColour(uint32_t startColour);

// The folder chooser's question for a folder that does not exist: asks Yes/No,
// and after Yes creates it with its missing parents. True when the folder
// exists afterwards; a failed creation is told in a warning box.
bool OfferToCreateFolder(const std::string& osFolder);

// Runs the body of an event handler and shows the error box for an error that
// ends it. True when the body ran to its end.
bool RunHandler(const std::function<void()>& body);
