// Shared test fixtures: a temporary working folder and the reset shared state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Reads a whole file as bytes; fails the test when it cannot be read.
std::string ReadBytes(const std::string& osPath);
// Writes bytes to a file, creating its folders.
void WriteBytes(const std::string& osPath, const std::string& bytes);
// A fixture file of tests/fixtures.
std::string FixturePath(const std::string& relative);

// Each test runs in a fresh temporary folder that is its working folder and
// ProgramDir, with the shared state of data/ reset and the messages that data
// functions show collected in Messages.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Path of name inside the temporary folder.
  std::string Path(const std::string& name) const { return folder_ + name; }
  const std::string& Folder() const { return folder_; }

  std::vector<std::string> Messages;

 private:
  std::string folder_;  // ends with "/"
  std::string previousWorkingFolder_;
};
