// The FTP password of a settings file in the real Secret Service, and in
// memory where none answers.
#include "data/settings.h"

#include "data/state.h"
#include "platform/credentials.h"
#include "platform/paths.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr const char* ChildVariable = "QUILL_NO_SECRET_SERVICE_CHILD";
constexpr const char* NoStoreNotice =
    "No credential store is available: the FTP password will not be kept after the program ends.";

class KeyringTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ResetCredentialStoreForTests();
    SetCredentialNotice([this](const std::string& text) { Notices.push_back(text); });
    std::filesystem::create_directory(Path("calendars"));
    CfgFile = "calendars\\test.cfg";
    cfgPath_ = Path("calendars/test.cfg");
  }
  void TearDown() override {
    SetCredentialNotice(nullptr);
    ResetCredentialStoreForTests();
    TempFolderTest::TearDown();
  }

  // The FTPPASSWORD lines of the settings file and whether the password shows anywhere in it.
  void ExpectNoPasswordInFile(const std::string& password) const {
    const std::string bytes = ReadBytes(cfgPath_);
    EXPECT_NE(bytes.find("\r\nFTPPASSWORD=\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find(password), std::string::npos) << "the password never reaches the file";
  }

  std::vector<std::string> Notices;
  std::string cfgPath_;
};

TEST_F(KeyringTest, KeepsThePasswordInTheServiceAndReadsItBack) {
  const std::string password = std::string("p\xE4ss w=rd ") + std::string(100, '*');  // 8-bit, not UTF-8
  Settings.FTPPASSWORD = password;
  SaveConfig(1);
  ExpectNoPasswordInFile(password);

  // Forgetting all the process holds shows the entry lives in the service.
  ResetCredentialStoreForTests();
  EXPECT_EQ(LookupPassword(cfgPath_).Password, password);

  Settings = TCalendarSettings{};
  LoadConfig();
  EXPECT_EQ(ReadPassword(), "");
  EXPECT_EQ(Settings.FTPPASSWORD.str(), password);

  // An empty password removes the entry.
  Settings.FTPPASSWORD = "";
  SaveConfig(1);
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "");
  LoadConfig();
  EXPECT_EQ(ReadPassword(), "");
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "");
  EXPECT_TRUE(Notices.empty());
}

TEST_F(KeyringTest, OldFilesPasswordMovesToTheServiceOnTheNextSave) {
  StorePassword(cfgPath_, "kept before");
  WriteBytes(cfgPath_, "TITLE=old\r\nFTPPASSWORD=in the file\r\n");
  LoadConfig();
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "in the file") << "a password in the file is the password";

  SaveConfig(1);
  ExpectNoPasswordInFile("in the file");
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "in the file");
  Settings = TCalendarSettings{};
  LoadConfig();
  EXPECT_EQ(ReadPassword(), "");
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "in the file");
  EXPECT_EQ(Settings.TITLE.str(), "old");
}

TEST_F(KeyringTest, DefaultSetRemovesTheEntry) {
  Settings.FTPPASSWORD = "secret";
  SaveConfig(1);
  ASSERT_EQ(LookupPassword(cfgPath_).Password, "secret");

  // A save that fails leaves the old file and its password.
  ::chmod(cfgPath_.c_str(), 0444);
  EXPECT_THROW(SaveConfig(0), EInOutError);
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "secret");
  ::chmod(cfgPath_.c_str(), 0644);

  SaveConfig(0);
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "");
  Settings.FTPPASSWORD = "";
  LoadConfig();
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "");
  SaveConfig(0);  // no entry to remove is no error
}

TEST_F(KeyringTest, OneEntryForEverySpellingOfOnePath) {
  Settings.FTPPASSWORD = "one";
  SaveConfig(1, "calendars\\..\\calendars\\.\\test.cfg");
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "one");
  EXPECT_EQ(LookupPassword("calendars/test.cfg").Password, "one");
  EXPECT_EQ(LookupPassword("calendars//test.cfg").Password, "one");
  LoadConfig();
  EXPECT_EQ(ReadPassword(), "");
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "one");

  // Also where the folder does not exist yet, and through a link to the folder.
  EXPECT_EQ(ResolvedPath("new/../new/x.cfg"), ResolvedPath("new/x.cfg"));
  std::filesystem::create_directory_symlink(Path("calendars"), Path("link"));
  EXPECT_EQ(ResolvedPath("link/test.cfg"), ResolvedPath(cfgPath_));

  // Another file is another entry.
  StorePassword(Path("calendars/other.cfg"), "two");
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "one");
  SaveConfig(0, "calendars\\other.cfg");
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "one");
  EXPECT_EQ(LookupPassword(Path("calendars/other.cfg")).Password, "");
  SaveConfig(0);
}

// Runs NoSecretService.* in a child process whose session bus leads nowhere,
// so libsecret finds no service (this process is already connected to one).
TEST_F(KeyringTest, WithoutAServiceKeepsPasswordsInMemory) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string filter = "--gtest_filter=NoSecretService.*";
  std::vector<std::string> env = {std::string(ChildVariable) + "=1",
                                  "DBUS_SESSION_BUS_ADDRESS=unix:path=" + Path("no-bus")};
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0 && entry.rfind(ChildVariable, 0) != 0) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<char*> argv = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()), nullptr};
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are in the output above";
}

class NoSecretService : public KeyringTest {
 protected:
  void SetUp() override {
    KeyringTest::SetUp();
    if (!std::getenv(ChildVariable)) GTEST_SKIP() << "runs in the child of WithoutAServiceKeepsPasswordsInMemory";
  }
};

TEST_F(NoSecretService, KeepsForTheRunAndTellsOnce) {
  WriteBytes(cfgPath_, "TITLE=x\r\n");
  LoadConfig();
  EXPECT_TRUE(Notices.empty()) << "nothing is lost until a password is kept";

  Settings.FTPPASSWORD = "first";
  SaveConfig(1);
  ExpectNoPasswordInFile("first");
  EXPECT_EQ(Notices, std::vector<std::string>{NoStoreNotice});
  Settings = TCalendarSettings{};
  LoadConfig();
  EXPECT_EQ(ReadPassword(), "");
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "first");
  EXPECT_EQ(LookupPassword("calendars/../calendars/test.cfg").Password, "first");

  Settings.FTPPASSWORD = "second";
  SaveConfig(1);
  StorePassword(Path("calendars/other.cfg"), "third");
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "second");
  EXPECT_EQ(Notices.size(), 1u) << "told once";

  SaveConfig(0);
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "");
  EXPECT_EQ(LookupPassword(Path("calendars/other.cfg")).Password, "third");
}

// LoadConfig leaves the password in the store, and only ReadPassword asks for
// it. Until then a save of that file leaves the entry as it is, while a save
// into another file reads it first; setting the password replaces it.
TEST_F(KeyringTest, ThePasswordIsReadWhereItIsUsedAndAnUnreadOneIsLeftInTheStore) {
  Settings.FTPUSER = "club";
  Settings.FTPHOST = "ftp.example.org";
  Settings.FTPPASSWORD = "kept";
  SaveConfig(1);
  LoadConfig();
  EXPECT_TRUE(PasswordInStore());
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "");

  // The entry changes behind the program's back: an unread password is not rewritten.
  StorePassword(cfgPath_, "changed elsewhere");
  SaveConfig(1);
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "changed elsewhere");
  EXPECT_TRUE(PasswordInStore());

  // A calendar made with these settings gets the password.
  SaveConfig(1, "calendars\\new.cfg");
  EXPECT_FALSE(PasswordInStore());
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "changed elsewhere");
  EXPECT_EQ(LookupPassword(Path("calendars/new.cfg")).Password, "changed elsewhere");

  // An empty password set in place of the unread one removes the entry.
  LoadConfig();
  SetPassword("");
  EXPECT_FALSE(PasswordInStore());
  SaveConfig(1);
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "");
  EXPECT_TRUE(Messages.empty());
  RemovePassword(Path("calendars/new.cfg"));
}

// A read that the store refuses (it is still answering another call) throws
// and stays pending, so the next save leaves the entry and the next read has it.
TEST_F(KeyringTest, AReadTheStoreRefusesStaysPending) {
  StorePassword(cfgPath_, "kept");
  WriteBytes(cfgPath_, "FTPPASSWORD=\r\n");
  LoadConfig();
  std::vector<std::string> refusals;
  CredentialPumpHook = [&] {
    if (!refusals.empty()) return;
    try {
      ReadPassword();
      refusals.push_back("answered");
    } catch (const Exception& e) {
      refusals.push_back(e.Message());
    }
  };
  StorePassword(Path("other.cfg"), "other");
  CredentialPumpHook = nullptr;
  RemovePassword(Path("other.cfg"));
  if (refusals.empty()) GTEST_SKIP() << "the store answered before the pump ran";
  EXPECT_EQ(refusals, std::vector<std::string>{"The credential store is still answering another request."});
  EXPECT_TRUE(PasswordInStore());
  SaveConfig(1);
  EXPECT_EQ(LookupPassword(cfgPath_).Password, "kept");
  EXPECT_EQ(ReadPassword(), "");
  EXPECT_EQ(Settings.FTPPASSWORD.str(), "kept");
  RemovePassword(cfgPath_);
}

}  // namespace
