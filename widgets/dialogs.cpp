// Message boxes and choosers behind one seam.
#include "widgets/dialogs.h"

#include "widgets/latin1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <exception>
#include <filesystem>
#include <system_error>

namespace {

QWidget* DialogParent() { return QApplication::activeWindow(); }

// The folder chooser of the system: a folder typed that does not exist is
// offered for creation when it is chosen; No, or a folder that cannot be made,
// keeps the chooser open.
class TFolderDialog : public QFileDialog {
 public:
  TFolderDialog(QWidget* parent, const QString& startFolder, bool allowCreate)
      : QFileDialog(parent, QString(), startFolder), allowCreate_(allowCreate) {
    setFileMode(QFileDialog::Directory);
    setOption(QFileDialog::ShowDirsOnly, true);
    setOption(QFileDialog::DontUseNativeDialog, true);
    // Qt's private name for its Directory box. A Qt that names it otherwise
    // leaves box_ empty: Choose is then given back by the event filter alone,
    // and accept clears the selection at every choice.
    box_ = findChild<QLineEdit*>("fileNameEdit");
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
      if (qobject_cast<QFileSystemModel*>(view->model())) folders_ = view->selectionModel();
    }
    if (auto* buttons = findChild<QDialogButtonBox*>()) choose_ = buttons->button(QDialogButtonBox::Open);
    if (!allowCreate_ || !choose_) return;
    // Qt disables Choose whenever the folder named does not exist, at each edit
    // and each change of the selection; such a folder can be chosen here, so
    // Choose is given back after each (Qt's own handlers run first).
    choose_->installEventFilter(this);
    if (box_) connect(box_, &QLineEdit::textChanged, this, &TFolderDialog::EnableChooseForMissingFolder);
  }

  void accept() override {
    // Qt's dialog at times keeps selected a folder that the path typed so far
    // named, and would take that one; what the Directory box names is the
    // choice. Without the box at hand the selection always goes, and Qt takes
    // what its box names (or the folder shown when it names none).
    if (folders_ && (!box_ || !box_->text().isEmpty())) folders_->clearSelection();
    const QString folder = MissingFolder();
    if (!folder.isEmpty() && !OfferToCreateFolder(PathFromQt(folder))) return;
    QFileDialog::accept();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == choose_ && event->type() == QEvent::EnabledChange) EnableChooseForMissingFolder();
    return QFileDialog::eventFilter(watched, event);
  }

 private:
  void EnableChooseForMissingFolder() {
    if (!choose_->isEnabled() && !MissingFolder().isEmpty()) choose_->setEnabled(true);
  }

  // The one folder named (a typed path is taken in the folder shown), when it
  // may be created and nothing of that name exists; otherwise empty.
  QString MissingFolder() const {
    if (!allowCreate_) return QString();
    const QStringList files = selectedFiles();
    if (files.size() != 1 || files.front().isEmpty()) return QString();
    const QString folder = QDir::cleanPath(files.front());
    return QFileInfo::exists(folder) ? QString() : folder;
  }

  bool allowCreate_;
  QLineEdit* box_ = nullptr;
  QItemSelectionModel* folders_ = nullptr;
  QPushButton* choose_ = nullptr;
};

class TQtDialogs : public TDialogHandler {
 public:
  void Box(TDialogKind kind, const std::string& title, const std::string& text) override {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (kind == TDialogKind::Information) icon = QMessageBox::Information;
    if (kind == TDialogKind::Warning) icon = QMessageBox::Warning;
    if (kind == TDialogKind::Error) icon = QMessageBox::Critical;
    QMessageBox box(icon, ToQt(title), ToQt(text), QMessageBox::Ok, DialogParent());
    box.exec();
  }

  bool YesNo(const std::string& title, const std::string& text) override {
    QMessageBox box(QMessageBox::Question, ToQt(title), ToQt(text), QMessageBox::Yes | QMessageBox::No,
                    DialogParent());
    return box.exec() == QMessageBox::Yes;
  }

  std::optional<TFileChoice> File(const TFileRequest& request) override {
    QFileDialog dialog(DialogParent());
    dialog.setFileMode(request.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    for (std::size_t i = 0; i < request.FilterNames.size(); ++i) {
      QString patterns = i < request.FilterPatterns.size() ? ToQt(request.FilterPatterns[i]) : QString("*");
      patterns.replace(';', ' ');
      filters << ToQt(request.FilterNames[i]) + " (" + patterns + ")";
    }
    dialog.setNameFilters(filters);
    if (request.FilterIndex >= 0 && request.FilterIndex < filters.size()) {
      dialog.selectNameFilter(filters[request.FilterIndex]);
    }
    if (!request.FileName.empty()) dialog.selectFile(PathToQt(request.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return TFileChoice{PathFromQt(QFileInfo(dialog.selectedFiles().front()).absoluteFilePath()),
                       static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
  }

  std::optional<std::string> Folder(const std::string& startFolder, bool allowCreate) override {
    TFolderDialog dialog(DialogParent(), PathToQt(startFolder), allowCreate);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PathFromQt(QDir::cleanPath(dialog.selectedFiles().front()));
  }

  std::optional<std::string> Font(const std::string& startFace) override {
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, QFont(ToQt(startFace)), DialogParent());
    if (!ok) return std::nullopt;
    return FromQt(font.family());
  }

  std::optional<uint32_t> Colour(uint32_t startColour) override {
    const QColor start(startColour & 0xFF, (startColour >> 8) & 0xFF, (startColour >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(start, DialogParent());
    if (!chosen.isValid()) return std::nullopt;
    return static_cast<uint32_t>(chosen.red()) | (static_cast<uint32_t>(chosen.green()) << 8) |
           (static_cast<uint32_t>(chosen.blue()) << 16);
  }
};

TQtDialogs RealDialogs;
TDialogHandler* Installed = nullptr;
// Kept apart from Qt's display name, which Qt would add to every window caption.
std::optional<std::string> Title;

}  // namespace

std::vector<std::string> TDialogAnswers::Texts(TDialogKind kind) const {
  std::vector<std::string> texts;
  for (const TShownDialog& shown : Shown) {
    if (shown.Kind == kind) texts.push_back(shown.Text);
  }
  return texts;
}

void TDialogAnswers::Box(TDialogKind kind, const std::string& title, const std::string& text) {
  Shown.push_back({kind, title, text});
  if (WhileShown) WhileShown(Shown.back());
}

bool TDialogAnswers::YesNo(const std::string& title, const std::string& text) {
  Shown.push_back({TDialogKind::YesNo, title, text});
  if (WhileShown) WhileShown(Shown.back());
  return AnswerYesNo ? AnswerYesNo(text) : false;
}

std::optional<TFileChoice> TDialogAnswers::File(const TFileRequest& request) {
  Shown.push_back({TDialogKind::File, std::string(), request.FileName});
  return AnswerFile ? AnswerFile(request) : std::nullopt;
}

std::optional<std::string> TDialogAnswers::Folder(const std::string& startFolder, bool allowCreate) {
  Shown.push_back({TDialogKind::Folder, std::string(), startFolder});
  if (RealFolderChooser) return RealDialogs.Folder(startFolder, allowCreate);
  if (!AnswerFolder) return std::nullopt;
  std::optional<std::string> folder = AnswerFolder(startFolder);
  // As in the real chooser: a folder that does not exist is offered for
  // creation, and a No keeps the choice from being made.
  std::error_code ec;
  if (folder && allowCreate && !std::filesystem::exists(*folder, ec) && !OfferToCreateFolder(*folder)) {
    return std::nullopt;
  }
  return folder;
}

std::optional<std::string> TDialogAnswers::Font(const std::string& startFace) {
  Shown.push_back({TDialogKind::Font, std::string(), startFace});
  return AnswerFont ? AnswerFont(startFace) : std::nullopt;
}

std::optional<uint32_t> TDialogAnswers::Colour(uint32_t startColour) {
  Shown.push_back({TDialogKind::Colour, std::string(), std::to_string(startColour)});
  return AnswerColour ? AnswerColour(startColour) : std::nullopt;
}

TDialogScope::TDialogScope(TDialogHandler& handler) : previous_(Installed) { Installed = &handler; }
TDialogScope::~TDialogScope() { Installed = previous_; }

TDialogHandler& Dialogs() { return Installed ? *Installed : RealDialogs; }

std::string ApplicationTitle() {
  if (Title) return *Title;
  return FromQt(QCoreApplication::applicationName());
}

void SetApplicationTitle(const std::string& title) { Title = title; }

void ShowPlainBox(const std::string& text) { Dialogs().Box(TDialogKind::Plain, ApplicationTitle(), text); }
bool AskYesNo(const std::string& text) { return Dialogs().YesNo(ApplicationTitle(), text); }
void ShowInformationBox(const std::string& text) {
  Dialogs().Box(TDialogKind::Information, ApplicationTitle(), text);
}
void ShowWarningBox(const std::string& text) { Dialogs().Box(TDialogKind::Warning, ApplicationTitle(), text); }
void ShowErrorBox(const std::string& message) { Dialogs().Box(TDialogKind::Error, ApplicationTitle(), message); }

std::optional<TFileChoice> ChooseFile(const TFileRequest& request) { return Dialogs().File(request); }
std::optional<std::string> ChooseFolder(const std::string& startFolder, bool allowCreate) {
  return Dialogs().Folder(startFolder, allowCreate);
}
std::optional<std::string> ChooseFont(const std::string& startFace) { return Dialogs().Font(startFace); }
std::optional<uint32_t> ChooseColour(uint32_t startColour) { return Dialogs().Colour(startColour); }

bool OfferToCreateFolder(const std::string& osFolder) {
  if (!AskYesNo("The folder " + PathText(osFolder) + " does not exist. Do you want to create it?")) return false;
  // Made from the bytes themselves: the folder is the one named, whatever its encoding.
  std::error_code ec;
  std::filesystem::create_directories(osFolder, ec);
  if (!ec && std::filesystem::is_directory(osFolder, ec)) return true;
  ShowWarningBox("Cannot create the folder " + PathText(osFolder));
  return false;
}

bool RunHandler(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    ShowErrorBox(error.what());
    return false;
  }
}
