// Shared test fixtures.
#include "tests/support/fixtures.h"

#include "data/hooks.h"
#include "data/state.h"
#include "platform/credentials.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// Binary mode keeps CR LF and Ctrl-Z bytes as they are; when the file cannot be opened, the test
// is marked failed but goes on.
std::string ReadBytes(const std::string& osPath) {
  std::ifstream in(osPath, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot read " << osPath;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& osPath, const std::string& bytes) {
  const std::filesystem::path p(osPath);
  // Missing parent folders are created first, so a name like "deep/cal/a.cfg" can be written into
  // an empty folder.
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(osPath, std::ios::binary | std::ios::trunc);
  out << bytes;
  // An ASSERT in a void helper ends only this function, not the calling test.
  ASSERT_TRUE(out.good()) << "cannot write " << osPath;
}

std::string FixturePath(const std::string& relative) { return std::string(QUILL_FIXTURES) + "/" + relative; }

void TempFolderTest::SetUp() {
  previousWorkingFolder_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "quill-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the folder it made.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern + "/";
  std::filesystem::current_path(folder_);
  ResetDataState();
  ProgramDir = folder_;
  ShowMessageHook = [this](const std::string& text) { Messages.push_back(text); };
}

void TempFolderTest::TearDown() {
  ResetDataState();
  // The old working folder is restored before removal, so the process is never left inside a
  // deleted folder.
  std::filesystem::current_path(previousWorkingFolder_);
  std::error_code ec;
  // Folders a test made read-only must not stop the clean-up.
  for (auto& entry : std::filesystem::recursive_directory_iterator(folder_, ec)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(folder_, ec);
}
