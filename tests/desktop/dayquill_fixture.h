// Window tests of Dayquill: a program folder of its own, the boxes answered
// through the seam, and the program started as DayquillMain starts it.
#pragma once

#include "data/state.h"
#include "desktop/formmain.h"
#include "desktop/startup.h"
#include "pages/state.h"
#include "tests/support/fixtures.h"
#include "widgets/combobox.h"
#include "widgets/dialogs.h"
#include "widgets/shell.h"

#include <QAbstractItemView>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A notes file line of a used slot with empty texts.
inline std::string NoteLine(int month, int day, int year) {
  std::string line = "\"";
  line += std::to_string(month) + "\",\"" + std::to_string(day) + "\",\"" + std::to_string(year) + "\"";
  for (int k = 0; k < 22; ++k) line += ",\"\"";
  return line + "\r\n";
}

class DayquillTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ResetPagesState();
    savedExecutablePath_ = ExecutablePath;
    ExecutablePath = [this] { return Path("dayquill"); };
    savedShellOpenUrl_ = ShellOpenUrl;
    ShellOpenUrl = [this](const QUrl& url) {
      Opened.push_back(url);
      return true;
    };
    WriteBytes(Path("English.lang"), ReadBytes(std::string(QUILL_SOURCE_DIR) + "/resources/English.lang"));
  }

  void TearDown() override {
    DestroyWindows();
    ExecutablePath = savedExecutablePath_;
    ShellOpenUrl = savedShellOpenUrl_;
    ResetPagesState();
    TempFolderTest::TearDown();
  }

  // One start of the program in the test's folder, up to its message loop.
  void Start() {
    ASSERT_TRUE(InitializeMainUnit());
    CreateWindows();
    ASSERT_NE(FormMain, nullptr);
  }
  // The program ended and started again: its state as at a fresh start.
  void Restart() {
    DestroyWindows();
    ResetDataState();
    ResetPagesState();
    Start();
  }

  // Every file below the folder with its bytes and time of last change.
  std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> Snapshot() const {
    std::map<std::string, std::pair<std::string, std::filesystem::file_time_type>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder())) {
      if (entry.is_regular_file()) {
        files[entry.path().string()] = {ReadBytes(entry.path().string()), entry.last_write_time()};
      }
    }
    return files;
  }

  // Picks item index of the calendar selector's open list with the mouse.
  static void ChooseCalendar(int index) {
    TComboBox* box = FormMain->cbSelectCalendar;
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Within the list's width: a long name's item reaches past it.
    QPoint at = view->visualRect(view->model()->index(index, 0)).center();
    at.setX(std::min(at.x(), view->viewport()->width() / 2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  }
  static int IndexOf(const std::string& calendar) {
    const std::vector<std::string> items = FormMain->cbSelectCalendar->Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == calendar) return static_cast<int>(i);
    }
    ADD_FAILURE() << calendar << " is not listed";
    return -1;
  }

  TDialogAnswers answers;
  TDialogScope scope{answers};
  std::vector<QUrl> Opened;

 private:
  std::function<std::string()> savedExecutablePath_;
  std::function<bool(const QUrl&)> savedShellOpenUrl_;
};
