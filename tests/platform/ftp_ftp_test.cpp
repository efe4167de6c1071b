// The FTP client against a real FTP server on 127.0.0.1.
#include "platform/ftp.h"

#include "tests/support/fixtures.h"
#include "tests/support/ftpserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

// Every byte value, CR LF and a Ctrl-Z among them: a text-mode transfer would change it.
std::string AwkwardBytes() {
  // The text starts with CR LF, a lone LF and a lone CR, so any rewriting of line ends changes the
  // bytes that reach the server.
  std::string bytes = "line one\r\nline two\nthree\r";
  // All 256 byte values follow, NUL included, each exactly once.
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  // A long tail of 100000 Ctrl-Z bytes makes the upload large and ends it with bytes a text-mode
  // reader could take as end of file.
  return bytes + std::string(100000, '\x1a');
}

// Each test gets a server of its own, rooted at the temporary folder's "root", and a client
// already set to its port, user and password.
class FtpClientTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The folder must exist before the server starts: uploads to /cal/ need it, while /nowhere is
    // left absent so that a put there fails.
    std::filesystem::create_directories(Path("root/cal"));
    server_ = std::make_unique<TFtpTestServer>(TFtpTestServer::TOptions{.Root = Path("root")});
    // Stops the test at once if the server did not start; Error() gives the reason.
    ASSERT_TRUE(server_->Running()) << server_->Error();
    client.HostName = "127.0.0.1";
    client.Port = server_->PortText();
    client.UserName = server_->Options().User;
    client.PassWord = server_->Options().Password;
    client.Timeout = 5;
  }
  void TearDown() override {
    // FtpPumpHook is shared by all tests, and hooks capture a test's locals, so it is cleared
    // before anything else goes.
    FtpPumpHook = nullptr;
    // The server stops before TempFolderTest::TearDown removes the folder it serves.
    server_.reset();
    TempFolderTest::TearDown();
  }

  // The client keeps both names as state, so each call overwrites the names of the put before it.
  bool PutFile(const std::string& local, const std::string& remote) {
    client.LocalFileName = local;
    client.HostFileName = remote;
    return client.Put();
  }

  // The password must stay out of every text the client hands out.
  void ExpectNoPassword() {
    // npos means the password appears nowhere in the last server reply; the next line checks the
    // error text the same way.
    EXPECT_EQ(client.LastReply().find(client.PassWord), std::string::npos) << client.LastReply();
    EXPECT_EQ(client.ErrorText().find(client.PassWord), std::string::npos) << client.ErrorText();
  }

  TFtpTestServer& Server() { return *server_; }
  TFtpClient client;

 private:
  std::unique_ptr<TFtpTestServer> server_;
};

// The close box aborts an upload: what publishing still has to send fails at
// once instead of each page waiting its turn, and the next Connect starts afresh.
TEST_F(FtpClientTest, AnAbortHoldsUntilTheNextConnect) {
  WriteBytes(Path("a.html"), "page");
  ASSERT_TRUE(client.Connect()) << client.ErrorText();
  // Aborted between Connect and the put, so nothing of the put should reach the server.
  client.Abort();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(PutFile(Path("a.html"), "/a.html"));
  EXPECT_EQ(client.ErrorText(), "Operation aborted");
  EXPECT_FALSE(client.Quit());
  // Under a second, far below the 5-second timeout: the put and the quit fail without waiting on
  // the server.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(client.Connected());
  // No STOR at all shows the aborted put never sent its command.
  EXPECT_TRUE(Server().Commands("STOR").empty());

  ASSERT_TRUE(client.Connect()) << client.ErrorText();
  // Connect clears the aborted state, so the put after it succeeds.
  EXPECT_FALSE(client.Aborted());
  EXPECT_TRUE(PutFile(Path("a.html"), "/a.html")) << client.ErrorText();
  EXPECT_TRUE(client.Quit()) << client.ErrorText();
  EXPECT_EQ(ReadBytes(Path("root/a.html")), "page");
}

TEST_F(FtpClientTest, UploadsOverOneActiveBinaryConnection) {
  WriteBytes(Path("a.bin"), AwkwardBytes());
  WriteBytes(Path("empty.html"), "");
  int pumps = 0;
  FtpPumpHook = [&pumps] { ++pumps; };

  ASSERT_TRUE(client.Connect()) << client.ErrorText();
  // A reply starting with '2' is an FTP success reply, here to the login.
  EXPECT_EQ(client.LastReply()[0], '2') << client.LastReply();
  EXPECT_TRUE(client.ErrorText().empty());
  ASSERT_TRUE(PutFile(Path("a.bin"), "/cal/a.bin")) << client.ErrorText();
  // 226 is the server's reply when a transfer has ended well.
  EXPECT_EQ(client.LastReply().substr(0, 4), "226 ");
  ASSERT_TRUE(PutFile(Path("empty.html"), "/empty.html")) << client.ErrorText();
  ASSERT_TRUE(client.Quit()) << client.ErrorText();
  EXPECT_EQ(client.LastReply(), "221 Goodbye.");
  EXPECT_FALSE(client.Connected());

  EXPECT_EQ(ReadBytes(Path("root/cal/a.bin")), AwkwardBytes());
  EXPECT_EQ(ReadBytes(Path("root/empty.html")), "");
  // One session means both puts and the quit used the same control connection.
  EXPECT_EQ(Server().Sessions(), 1);
  EXPECT_EQ(Server().Commands("USER").size(), 1u);
  EXPECT_EQ(Server().Commands("STOR"), (std::vector<std::string>{"STOR /cal/a.bin", "STOR /empty.html"}));
  // Two PORT commands, one per file: each transfer opens its own active data connection, and the
  // loop below shows PASV and EPSV are never used.
  EXPECT_EQ(Server().Commands("PORT").size(), 2u);
  EXPECT_EQ(Server().Commands("TYPE"), std::vector<std::string>{"TYPE I"});
  EXPECT_EQ(Server().Commands("QUIT").size(), 1u);
  for (const char* never : {"CWD", "PASV", "EPSV", "EPRT"}) EXPECT_TRUE(Server().Commands(never).empty()) << never;
  // The hook ran at least once, so waits on the server pump the caller's events.
  EXPECT_GT(pumps, 0);
}

TEST_F(FtpClientTest, NamesReachTheServerAsWritten) {
  WriteBytes(Path("p.html"), "x");
  std::filesystem::create_directories(Path("root/public html"));
  ASSERT_TRUE(client.Connect());
  // A name without a leading "/" is relative to the login folder; a blank and
  // a percent sign are no URL syntax here.
  ASSERT_TRUE(PutFile(Path("p.html"), "public html/100%.html")) << client.ErrorText();
  ASSERT_TRUE(client.Quit());
  EXPECT_EQ(ReadBytes(Path("root/public html/100%.html")), "x");
  // The name is sent unchanged: no leading "/" added, blank and percent sign not encoded.
  EXPECT_EQ(Server().Commands("STOR"), std::vector<std::string>{"STOR public html/100%.html"});
}

TEST_F(FtpClientTest, AsciiTypeWhenNotBinary) {
  WriteBytes(Path("t.txt"), "text\r\n");
  // With Binary false the client asks for ASCII type; only the TYPE command is checked here.
  client.Binary = false;
  ASSERT_TRUE(client.Connect());
  ASSERT_TRUE(PutFile(Path("t.txt"), "/t.txt"));
  client.Quit();
  EXPECT_EQ(Server().Commands("TYPE"), std::vector<std::string>{"TYPE A"});
}

TEST_F(FtpClientTest, FailedPutsKeepTheConnection) {
  WriteBytes(Path("a.html"), "a");
  ASSERT_TRUE(client.Connect());

  EXPECT_FALSE(PutFile(Path("missing.html"), "/cal/missing.html"));
  // A local file that cannot be opened fails before any command is sent; the STOR list below has
  // no entry for it.
  EXPECT_EQ(client.ErrorText(), "Cannot open file " + Path("missing.html"));

  // The server has no /nowhere folder, so it refuses the STOR with 550.
  EXPECT_FALSE(PutFile(Path("a.html"), "/nowhere/a.html"));
  EXPECT_EQ(client.LastReply().substr(0, 4), "550 ") << client.LastReply();
  EXPECT_FALSE(client.ErrorText().empty());
  ExpectNoPassword();

  // A line break in a remote name must not become a second command.
  EXPECT_FALSE(PutFile(Path("a.html"), "/cal/x.html\r\nDELE /cal/a.html"));
  // The name is refused before sending: no STOR for it and no DELE appear in the commands below.
  EXPECT_EQ(client.ErrorText(), "Invalid remote file name");

  EXPECT_TRUE(PutFile(Path("a.html"), "/cal/a.html")) << client.ErrorText();
  EXPECT_TRUE(client.Quit());
  // All three failures kept the one session open for the final put.
  EXPECT_EQ(Server().Sessions(), 1);
  EXPECT_TRUE(Server().Commands("DELE").empty());
  EXPECT_EQ(Server().Commands("STOR"), (std::vector<std::string>{"STOR /nowhere/a.html", "STOR /cal/a.html"}));
}

TEST_F(FtpClientTest, OperationFromThePumpWhileWaitingIsRefused) {
  WriteBytes(Path("a.html"), "a");
  ASSERT_TRUE(client.Connect());
  std::vector<std::string> nested;
  // The hook tries Quit and Connect while Put waits; the guard makes it try only once.
  FtpPumpHook = [&] {
    if (!nested.empty()) return;
    nested.push_back(client.Quit() ? "quit done" : client.ErrorText());
    nested.push_back(client.Connect() ? "connect done" : client.ErrorText());
  };
  EXPECT_TRUE(PutFile(Path("a.html"), "/cal/a.html")) << client.ErrorText();
  FtpPumpHook = nullptr;
  // Both nested calls are refused with "Busy" and the outer put still succeeds.
  EXPECT_EQ(nested, (std::vector<std::string>{"Busy", "Busy"}));
  EXPECT_TRUE(client.Quit());
  // The nested Connect opened no second session.
  EXPECT_EQ(Server().Sessions(), 1);
}

TEST_F(FtpClientTest, RefusedLoginLeavesNothingToPutOrQuit) {
  client.PassWord = "wrong-" + client.PassWord;
  WriteBytes(Path("a.html"), "a");
  EXPECT_FALSE(client.Connect());
  // 530 is the server's refusal of the login.
  EXPECT_EQ(client.LastReply().substr(0, 4), "530 ") << client.LastReply();
  EXPECT_FALSE(client.ErrorText().empty());
  ExpectNoPassword();
  // A refused login leaves the client unconnected, so Put fails without contacting the server.
  EXPECT_FALSE(PutFile(Path("a.html"), "/cal/a.html"));
  EXPECT_EQ(client.ErrorText(), "Not connected");
  EXPECT_FALSE(client.Quit());
  EXPECT_TRUE(Server().Commands("STOR").empty());
  // One USER only: the client does not retry a refused login.
  EXPECT_EQ(Server().Commands("USER").size(), 1u);
}

TEST_F(FtpClientTest, ConnectFailsOnBadSettings) {
  // "2l" ends in a letter, 70000 is above the highest port, and UnusedPort gives a port where
  // nothing listens.
  struct {
    const char* name;
    std::string host;
    std::string port;
  } cases[] = {
      {"no host", "", "21"},
      {"host with a path", "127.0.0.1/x", Server().PortText()},
      {"port not a number", "127.0.0.1", "2l"},
      {"port out of range", "127.0.0.1", "70000"},
      {"nobody listens", "127.0.0.1", std::to_string(UnusedPort())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client.HostName = c.host;
    client.Port = c.port;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client.Connect());
    EXPECT_FALSE(client.ErrorText().empty());
    EXPECT_FALSE(client.Connected());
    // Each bad setting fails within 3 seconds, below the 5-second timeout the fixture set.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    ExpectNoPassword();
  }
  // No case reached the server, not even "host with a path", which uses the server's own port.
  EXPECT_EQ(Server().Sessions(), 0);
}

// A server with the Silent option; the tests show that Connect then gets no reply before its
// timeout.
class FtpSilentServerTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    server_ = std::make_unique<TFtpTestServer>(TFtpTestServer::TOptions{.Root = "", .User = "", .Password = "", .Silent = true});
    ASSERT_TRUE(server_->Running()) << server_->Error();
    client.HostName = "127.0.0.1";
    client.Port = server_->PortText();
    client.UserName = "quill";
    client.PassWord = "Pw-7fq!x29";
  }
  void TearDown() override {
    FtpPumpHook = nullptr;
    server_.reset();
    TempFolderTest::TearDown();
  }
  TFtpClient client;
  std::unique_ptr<TFtpTestServer> server_;
};

TEST_F(FtpSilentServerTest, TimesOutWithoutProgress) {
  client.Timeout = 1;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Connect());
  const auto took = std::chrono::steady_clock::now() - start;
  // At least 900 ms, leaving room for timer slack on a 1-second timeout, and under 3 seconds.
  EXPECT_GE(took, std::chrono::milliseconds(900));
  EXPECT_LT(took, std::chrono::seconds(3));
  EXPECT_FALSE(client.ErrorText().empty());
  // No reply ever arrived, so LastReply stays empty.
  EXPECT_TRUE(client.LastReply().empty());
  EXPECT_FALSE(client.Quit());
}

TEST_F(FtpSilentServerTest, AbortEndsTheWaitAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  FtpPumpHook = [&] {
    // After 200 ms every pump calls Abort, which ends the wait on the silent server.
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200)) client.Abort();
  };
  EXPECT_FALSE(client.Connect());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(client.ErrorText(), "Operation aborted");
}

}  // namespace
