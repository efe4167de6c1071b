// Shell open: what reaches the desktop.
#include "widgets/shell.h"

#include "tests/support/fixtures.h"

#include <QUrl>

#include <filesystem>

namespace {

class ShellTest : public TempFolderTest {
 protected:
  // The base SetUp runs first; ShellOpenUrl is then replaced by a recorder, so no URL reaches the
  // desktop, and TearDown puts the saved function back before the base TearDown.
  void SetUp() override {
    TempFolderTest::SetUp();
    saved_ = ShellOpenUrl;
    ShellOpenUrl = [this](const QUrl& url) {
      Opened.push_back(url);
      return true;
    };
  }
  void TearDown() override {
    ShellOpenUrl = saved_;
    TempFolderTest::TearDown();
  }
  std::vector<QUrl> Opened;

 private:
  std::function<bool(const QUrl&)> saved_;
};

TEST_F(ShellTest, AFileNameIsOpenedFromTheWorkingFolder) {
  // A relative name is joined to the working folder and handed on as a local-file URL.
  EXPECT_TRUE(ShellOpen("doc/index.html", "", "", SW_SHOWNORMAL));
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], QUrl::fromLocalFile(QString::fromStdString(Path("doc/index.html"))));
}

// The program folder may be named in the user's language.
TEST_F(ShellTest, AFileNameIsOpenedFromAWorkingFolderNamedInUtf8) {
  // The folder name is UTF-8 bytes and the expected URL reads them as UTF-8, so the working folder
  // must not be read as Latin-1.
  const std::string folder = Path("Programm \xC3\xBC" "ber");  // "Programm über"
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  EXPECT_TRUE(ShellOpen("doc/index.html", "", "", SW_SHOWNORMAL));
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(Opened[0], QUrl::fromLocalFile(QString::fromUtf8(folder + "/doc/index.html")));
}

// The address is 26 + 80 = 106 characters; only its first 79 are passed on, unchanged otherwise,
// and a mailto address keeps its scheme.
TEST_F(ShellTest, AWebAddressIsOpenedAsItIsAndCutTo79Characters) {
  const std::string address = "https://quillmont.example/" + std::string(80, 'w');
  ShellOpen(address, "", "", SW_SHOWNORMAL);
  ShellOpen("mailto:dayquill@quillmont.example", "", "", SW_SHOWNORMAL);
  ASSERT_EQ(Opened.size(), 2u);
  EXPECT_EQ(Opened[0].toString().toStdString(), address.substr(0, 79));
  EXPECT_EQ(Opened[1].scheme(), "mailto");
}

}  // namespace
