// Vantrel: the program's folder becomes the working folder, then the one window.
#include "data/state.h"
#include "platform/errors.h"
#include "upgrade/formmain.h"
#include "widgets/dialogs.h"

#include <QApplication>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// The folder of the running executable, ending with the separator.
std::string ExecutableFolder(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  std::string folder = exe.parent_path().string();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

int main(int argc, char** argv) {
  // No application title: the boxes carry the program file's name.
  QApplication app(argc, argv);
  ProgramDir = ExecutableFolder(argv[0]);
  if (::chdir(ProgramDir.c_str()) != 0) ShowErrorBox(IoErrorMessage(IoErrorCodeFromErrno(errno, ProgramDir)));
  FormMain = new TFormMain;
  FormMain->show();
  const int result = app.exec();
  delete FormMain;
  FormMain = nullptr;
  return result;
}
