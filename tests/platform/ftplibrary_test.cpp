// The FTP client when libcurl cannot be opened. A program of its own, so that
// no earlier connect has opened the real library.
#include "platform/ftp.h"

#include "platform/credentials.h"
#include "tests/support/ftpserver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FtpLibraryTest, ConnectTellsWhyWhenLibcurlCannotBeLoaded) {
  const std::string installed = FtpLibraryName;
  FtpLibraryName = "libquill-missing-curl.so.4";
  TFtpClient client;
  client.HostName = "127.0.0.1";
  client.Port = std::to_string(UnusedPort());
  EXPECT_FALSE(client.Connect());
  EXPECT_EQ(client.ErrorText().rfind("Cannot load the FTP library libquill-missing-curl.so.4: ", 0), 0u)
      << client.ErrorText();
  EXPECT_FALSE(client.Connected());
  EXPECT_FALSE(client.Put());
  EXPECT_EQ(client.ErrorText(), "Not connected");

  // A library that opens but lacks libcurl's functions names the first missing.
  FtpLibraryName = CredentialLibraryName;
  EXPECT_FALSE(client.Connect());
  EXPECT_EQ(client.ErrorText().rfind("Cannot load the FTP library " + CredentialLibraryName + ": ", 0), 0u)
      << client.ErrorText();
  EXPECT_NE(client.ErrorText().find("curl_global_init"), std::string::npos) << client.ErrorText();

  // A later connect tries again: now the library opens and the connection is refused.
  FtpLibraryName = installed;
  EXPECT_FALSE(client.Connect());
  EXPECT_EQ(client.ErrorText().find("Cannot load"), std::string::npos) << client.ErrorText();
  EXPECT_FALSE(client.ErrorText().empty());
}

}  // namespace
