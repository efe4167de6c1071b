// The conversion removes the credential store's password of the settings
// file it writes; run against the real Secret Service.
#include "upgrade/convert.h"

#include "platform/credentials.h"
#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/upgrade/year_bytes.h"

#include <libsecret/secret.h>

#include <filesystem>

namespace {

using namespace year_bytes;

bool SecretServiceAnswers() {
  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
  if (service) g_object_unref(service);
  const bool answers = service && !error;
  if (error) g_error_free(error);
  return answers;
}

class ConvertKeyringTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    ASSERT_TRUE(SecretServiceAnswers()) << "no Secret Service (run through scripts/test)";
    ResetCredentialStoreForTests();
    std::filesystem::create_directories(Path("old/work"));
    std::filesystem::create_directories(Path("new"));
    WriteBytes(Path("new/work.cfg"), "FTPPASSWORD=\r\n");
    StorePassword(Path("new/work.cfg"), "s3cret");
    ASSERT_EQ(LookupPassword(Path("new/work.cfg")).Password, "s3cret");
  }
  void TearDown() override {
    RemovePassword(Path("new/work.cfg"));
    ResetCredentialStoreForTests();
    TempFolderTest::TearDown();
  }
};

TEST_F(ConvertKeyringTest, ConvertedCalendarHasNoPassword) {
  std::string rec = Record(3, 4, 2001);
  PutText(rec, NoteAt(0), "note");
  WriteBytes(Path("old/work/dayquill.2001"), rec);
  // The settings file named another way is the same entry.
  ConvertYear(Path("old"), Path("new/../new"), "work", 2001);
  EXPECT_EQ(LookupPassword(Path("new/work.cfg")).Password, "");
}

// A conversion that stops before the settings file leaves its password.
TEST_F(ConvertKeyringTest, FailedConversionKeepsThePassword) {
  WriteBytes(Path("old/work/dayquill.2001"), "incomplete");
  EXPECT_THROW(ConvertYear(Path("old"), Path("new"), "work", 2001), EInOutError);
  EXPECT_EQ(LookupPassword(Path("new/work.cfg")).Password, "s3cret");
}

}  // namespace
