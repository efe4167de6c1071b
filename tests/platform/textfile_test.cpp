// The text reader's line convention, the I/O messages and the safe rewrite.
#include "platform/textfile.h"

#include "platform/errors.h"
#include "tests/support/filelimit.h"
#include "tests/support/fixtures.h"
#include "tests/support/specialfiles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

class TextFileTest : public TempFolderTest {
 protected:
  std::vector<std::string> ReadAll(const std::string& name) {
    TTextReader reader(Path(name));
    std::vector<std::string> lines;
    std::string line;
    while (reader.ReadLine(line)) lines.push_back(line);
    EXPECT_TRUE(reader.Eof());
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(line, "");

    // The form that views the reader's buffer reads the same lines.
    TTextReader viewer(Path(name));
    std::vector<std::string> viewed;
    std::string_view view;
    while (viewer.ReadLine(view)) viewed.emplace_back(view);
    EXPECT_TRUE(viewer.Eof());
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(viewed, lines);
    return lines;
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The message of the EInOutError that action throws, or "" when it throws none.
std::string IoMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInOutError& e) {
    return e.Message();
  }
  return "";
}

TEST_F(TextFileTest, ReadsLinesByTheSystemsConvention) {
  const std::size_t size = TTextReader::ReadSize;
  const std::string longLine(size - 1, 'x');  // its CR ends the first read, the LF starts the next
  struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty file", "", {}},
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"CR alone", "a\rb\r", {"a", "b"}},
      {"lone LF stays in the line", "a\nb\r\n", {"a\nb"}},
      {"LF at the start of a line", "a\r\n\nb\r\n", {"a", "\nb"}},
      {"only LF", "\n", {"\n"}},
      {"only one LF belongs to the CR", "a\r\n\n", {"a", "\n"}},
      {"empty lines", "\r\n\r\r\n", {"", "", ""}},
      {"last line without a line end", "a\r\nlast", {"a", "last"}},
      {"Ctrl-Z ends the file", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
      {"Ctrl-Z at a line start", "a\r\n\x1A" "rest", {"a"}},
      {"Ctrl-Z first", "\x1A" "a\r\n", {}},
      {"Ctrl-Z right after a CR", "a\r\x1A" "b\r\n", {"a"}},
      {"Ctrl-Z after the CR that ends the first read", longLine + "\r\x1A" "\nnext", {longLine}},
      {"8-bit and NUL bytes", std::string("\xE9t\xE9\0x\r\n", 7), {std::string("\xE9t\xE9\0x", 5)}},
      {"CR LF across the read buffer", longLine + "\r\nnext", {longLine, "next"}},
      {"a line longer than the buffer", std::string(size + 5000, 'y') + "\r", {std::string(size + 5000, 'y')}},
      {"Ctrl-Z in a later read", "a\r\n" + std::string(size, 'b') + "\x1A" "c\r\n", {"a", std::string(size, 'b')}},
      {"lines across reads", std::string(size / 3, 'p') + "\r\n" + std::string(size, 'q') + "\r" +
                                 std::string(size / 2, 'r'),
       {std::string(size / 3, 'p'), std::string(size, 'q'), std::string(size / 2, 'r')}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("in.txt"), c.bytes);
    EXPECT_EQ(ReadAll("in.txt"), c.lines);
  }
}

// A small file gets a buffer of its size; lines added after it was opened
// are read all the same, however long.
TEST_F(TextFileTest, ReadsLinesAddedAfterOpening) {
  WriteBytes(Path("grows.txt"), "a\r\n");
  TTextReader reader(Path("grows.txt"));
  const std::string added(3 * TTextReader::MinReadSize, 'x');
  WriteBytes(Path("grows.txt"), "a\r\n" + added + "\r\nlast");
  std::string line;
  std::vector<std::string> lines;
  while (reader.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", added, "last"}));
}

// A Ctrl-Z that ends the file before its physical end leaves bytes no line
// holds; one as the very last byte (an old editor's end mark) leaves none.
TEST_F(TextFileTest, TellsWhenACtrlZLeftBytesUnread) {
  const std::size_t size = TTextReader::ReadSize;
  const struct {
    const char* name;
    std::string bytes;
    bool cutShort;
  } cases[] = {
      {"no Ctrl-Z", "a\r\nb\r\n", false},
      {"Ctrl-Z as the last byte", "a\r\n\x1A", false},
      {"Ctrl-Z before a line", "a\r\n\x1A" "b\r\n", true},
      {"Ctrl-Z inside a line", "a\x1A" "b", true},
      {"Ctrl-Z ending the first read, bytes in the next", std::string(size - 1, 'a') + "\x1A" "b", true},
      {"Ctrl-Z as the last byte of a full read", std::string(size - 1, 'a') + "\x1A", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("in.txt"), c.bytes);
    TTextReader reader(Path("in.txt"));
    std::string line;
    while (reader.ReadLine(line)) {
    }
    EXPECT_EQ(reader.CutShort(), c.cutShort);
  }
}

TEST_F(TextFileTest, WritesLinesWithCrLf) {
  TTextWriter writer(Path("out.txt"), TTextWriter::TMode::Rewrite);
  writer.WriteLine("one");
  writer.Write("tw");
  writer.WriteLine("o");
  writer.WriteLine("");
  writer.Close();
  EXPECT_EQ(ReadBytes(Path("out.txt")), "one\r\ntwo\r\n\r\n");

  TTextWriter appender(Path("out.txt"), TTextWriter::TMode::Append);
  appender.WriteLine("three");
  appender.Close();
  EXPECT_EQ(ReadBytes(Path("out.txt")), "one\r\ntwo\r\n\r\nthree\r\n");

  TTextWriter created(Path("new.txt"), TTextWriter::TMode::Append);
  created.WriteLine("x");
  created.Close();
  EXPECT_EQ(ReadBytes(Path("new.txt")), "x\r\n");
}

// Pieces written in place, small pieces and pieces past the buffer reach the
// file in the order they were written, across many flushes.
TEST_F(TextFileTest, PiecesOfEveryKindKeepTheirOrder) {
  TTextWriter writer(Path("out.txt"), TTextWriter::TMode::Rewrite);
  std::string expected;
  for (int i = 0; expected.size() < 3 * TTextWriter::BufferSize; ++i) {
    const std::string piece(static_cast<std::size_t>(1000 + i * 37 % 5000), static_cast<char>('a' + i % 26));
    if (i % 3 == 0) {
      char* out = writer.Reserve(piece.size() + 10);  // more room than it takes
      std::copy(piece.begin(), piece.end(), out);
      writer.Commit(out + piece.size());
    } else {
      writer.Write(piece);
    }
    expected += piece;
    if (i == 100) {
      const std::string large(TTextWriter::BufferSize + 3, '#');
      writer.Write(large);
      expected += large;
    }
  }
  writer.Close();
  EXPECT_EQ(ReadBytes(Path("out.txt")), expected);
}

TEST_F(TextFileTest, FailuresGiveTheRunTimeMessages) {
  std::filesystem::create_directory(Path("folder"));
  WriteBytes(Path("readonly.txt"), "old\r\n");
  ::chmod(Path("readonly.txt").c_str(), 0444);
  using M = TTextWriter::TMode;
  struct {
    const char* name;
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {"read a missing file", [&] { TTextReader r(Path("missing.txt")); }, "File not found"},
      {"read a relative missing file", [&] { TTextReader r("missing.txt"); }, "File not found"},
      {"read in a missing folder", [&] { TTextReader r(Path("nofolder/x.txt")); }, "Invalid filename"},
      {"read below a file", [&] { TTextReader r(Path("readonly.txt/x.txt")); }, "Invalid filename"},
      {"read a folder", [&] { TTextReader r(Path("folder")); }, "File access denied"},
      {"rewrite in a missing folder", [&] { TTextWriter w(Path("nofolder/x.txt"), M::Rewrite); }, "Invalid filename"},
      {"safe rewrite in a missing folder", [&] { TTextWriter w(Path("nofolder/x.txt"), M::SafeRewrite); },
       "Invalid filename"},
      {"append in a missing folder", [&] { TTextWriter w(Path("nofolder/x.txt"), M::Append); }, "Invalid filename"},
      {"rewrite a read-only file", [&] { TTextWriter w(Path("readonly.txt"), M::Rewrite); }, "File access denied"},
      {"safe rewrite a read-only file", [&] { TTextWriter w(Path("readonly.txt"), M::SafeRewrite); },
       "File access denied"},
      {"append to a read-only file", [&] { TTextWriter w(Path("readonly.txt"), M::Append); }, "File access denied"},
      {"rewrite a folder", [&] { TTextWriter w(Path("folder"), M::Rewrite); }, "File access denied"},
      {"safe rewrite a folder", [&] { TTextWriter w(Path("folder"), M::SafeRewrite); }, "File access denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IoMessage(c.action), c.message);
  }
  EXPECT_EQ(ReadBytes(Path("readonly.txt")), "old\r\n");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"folder", "readonly.txt"}));
}

TEST_F(TextFileTest, OperatingSystemErrorsMapToTheRunTimeMessages) {
  struct {
    int err;
    std::string path;
    const char* message;
  } cases[] = {
      {ENOENT, Path("missing.txt"), "File not found"},
      {ENOENT, Path("nofolder/x.txt"), "Invalid filename"},
      {ENOTDIR, Path("x.txt"), "Invalid filename"},
      {EMFILE, Path("x.txt"), "Too many open files"},
      {EACCES, Path("x.txt"), "File access denied"},
      {EROFS, Path("x.txt"), "File access denied"},
      {ENOSPC, Path("x.txt"), "Disk full"},
      {EFBIG, Path("x.txt"), "Disk full"},
      {EXDEV, Path("x.txt"), "I/O error 18"},
      // errno numbers that equal a run-time code must not take its message
      {EIO, Path("x.txt"), "I/O error 1117"},
      {ENETDOWN, Path("x.txt"), "I/O error 1117"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(IoMessage([&] { RaiseIoError(c.err, c.path); }), c.message);
  }
}

TEST_F(TextFileTest, SafeRewriteReplacesOnlyAtClose) {
  WriteBytes(Path("data.txt"), "old\r\n");
  ::chmod(Path("data.txt").c_str(), 0640);
  TTextWriter writer(Path("data.txt"), TTextWriter::TMode::SafeRewrite);
  const std::string pastBuffer(TTextWriter::BufferSize + 1000, 'n');
  writer.WriteLine(pastBuffer);  // more than one buffer reaches the disk before Close
  EXPECT_EQ(ReadBytes(Path("data.txt")), "old\r\n");
  writer.Close();
  EXPECT_EQ(ReadBytes(Path("data.txt")), pastBuffer + "\r\n");
  struct stat st;
  ASSERT_EQ(::stat(Path("data.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replaced file's permissions are kept";
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.txt"});
}

TEST_F(TextFileTest, SafeRewriteWithoutCloseKeepsTheOldFile) {
  WriteBytes(Path("data.txt"), "old\r\n");
  {
    TTextWriter writer(Path("data.txt"), TTextWriter::TMode::SafeRewrite);
    writer.WriteLine(std::string(TTextWriter::BufferSize + 1000, 'n'));
  }  // a command that stops on an error never reaches Close
  EXPECT_EQ(ReadBytes(Path("data.txt")), "old\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.txt"});
}

TEST_F(TextFileTest, FullDiskFailsWithDiskFull) {
  const std::string old = "old line\r\n";
  struct {
    const char* name;
    TTextWriter::TMode mode;
    std::size_t lineLength;  // within one buffer the failure comes at Close, past it at a Write
    std::string expected;    // the file afterwards
  } cases[] = {
      {"safe rewrite, at close", TTextWriter::TMode::SafeRewrite, 600, old},
      {"safe rewrite, while writing", TTextWriter::TMode::SafeRewrite, TTextWriter::BufferSize + 1000, old},
      // Written in place, what reached the disk before the failure stays.
      {"rewrite", TTextWriter::TMode::Rewrite, 600, std::string(512, 'z')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("data.txt"), old);
    const std::string message = IoMessage([&] {
      TFileSizeLimit limit(512);
      TTextWriter writer(Path("data.txt"), c.mode);
      writer.WriteLine(std::string(c.lineLength, 'z'));
      writer.WriteLine("end");
      writer.Close();
    });
    EXPECT_EQ(message, "Disk full");
    EXPECT_EQ(ReadBytes(Path("data.txt")), c.expected);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"data.txt"});
  }
}

// A safe rewrite through links (relative, absolute, a chain) replaces the
// file at the end of them; every link stays a link.
TEST_F(TextFileTest, SafeRewriteThroughLinksReplacesTheLinkedFile) {
  std::filesystem::create_directory(Path("real"));
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, points to
  } cases[] = {
      {"relative", {{"a", "real/file"}}},
      {"absolute", {{"a", Path("real/file")}}},
      {"chain", {{"a", "b"}, {"b", "real/file"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Path("real/file"), "old\r\n");
    for (const auto& [name, target] : c.links) std::filesystem::create_symlink(target, Path(name));
    WriteWholeFile(Path("a"), "new\r\n");
    EXPECT_EQ(ReadBytes(Path("real/file")), "new\r\n");
    for (const auto& [name, target] : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(Path(name))) << name;
      std::filesystem::remove(Path(name));
    }
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"real"});
}

// Kept copies take the first free name and never replace an earlier one.
TEST_F(TextFileTest, KeepFileTakesTheFirstFreeNameAndKeepsTheOldVersion) {
  WriteBytes(Path("notes"), "first\r\n");
  EXPECT_EQ(KeepFile(Path("notes")), Path("notes.kept"));
  WriteWholeFile(Path("notes"), "second\r\n");
  EXPECT_EQ(KeepFile(Path("notes")), Path("notes.kept2"));
  WriteWholeFile(Path("notes"), "third\r\n");
  EXPECT_EQ(ReadBytes(Path("notes.kept")), "first\r\n");
  EXPECT_EQ(ReadBytes(Path("notes.kept2")), "second\r\n");
  EXPECT_EQ(ReadBytes(Path("notes")), "third\r\n");
  EXPECT_EQ(KeepFile(Path("missing")), "");
}

// A file whose name is as long as the system allows is still rewritten safely.
TEST_F(TextFileTest, SafeRewriteOfAFileWithTheLongestName) {
  const std::string name(255, 'n');
  WriteBytes(Path(name), "old\r\n");
  WriteWholeFile(Path(name), "new\r\n");
  EXPECT_EQ(ReadBytes(Path(name)), "new\r\n");
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{name});
}

// A stray FIFO, a device, a folder or a socket where a text file should be,
// also at the end of a link: refused at once with the message of a file that
// cannot be opened, before any byte is read, so nothing waits for a writer
// and nothing reads /dev/zero for ever.
TEST_F(TextFileTest, OnlyRegularFilesAreReadAndNothingWaitsOrGrows) {
  MakeFifo(Path("fifo"));
  std::filesystem::create_directory(Path("folder"));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = Path("socket");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* name;
    std::string target;  // what the name stands for; a link to it unless it is the name itself
  } cases[] = {
      {"fifo", ""}, {"to-fifo", "fifo"}, {"to-zero", "/dev/zero"}, {"to-random", "/dev/urandom"},
      {"to-null", "/dev/null"}, {"folder", ""}, {"socket", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.target.empty()) std::filesystem::create_symlink(c.target, Path(c.name));
    const TStepWatch watch(c.name);
    EXPECT_EQ(IoMessage([&] { TTextReader reader(Path(c.name)); }), "File access denied");
    EXPECT_EQ(IoMessage([&] { (void)ReadWholeFile(Path(c.name)); }), "File access denied");
    struct stat st;
    errno = 0;
    EXPECT_EQ(OpenRegularFile(Path(c.name), O_RDONLY, st), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_LT(watch.PeakGrowth(), TStepWatch::MemoryLimit);
  }
  ::close(sock);

  // A FIFO that a writer holds open is refused all the same, and a regular
  // file is read as before, its descriptor blocking again.
  const int writer = ::open(Path("fifo").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(IoMessage([&] { TTextReader reader(Path("fifo")); }), "File access denied");
  ::close(writer);
  WriteBytes(Path("plain.txt"), "a\r\nb");
  EXPECT_EQ(ReadAll("plain.txt"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReadWholeFile(Path("plain.txt")), "a\r\nb");
  const int fd = OpenRegularFile(Path("plain.txt"), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
}

// Every way of writing refuses a FIFO or a device node, also at the end of a
// link: nothing waits for a reader, the node stays as it was, a link stays a
// link to it, and no temporary file is left behind. The device node is one
// of the test's own: these tests never write towards the system's /dev/null.
TEST_F(TextFileTest, WritersRefuseFilesThatAreNotRegularAndReplaceNothing) {
  MakeFifo(Path("fifo"));
  const bool device = MakeDeviceNode(Path("device"));
  std::filesystem::create_symlink("fifo", Path("to-fifo"));
  std::filesystem::create_symlink(Path("device"), Path("to-device"));
  std::vector<std::string> names = {"fifo", "to-fifo"};
  if (device) names.insert(names.end(), {"device", "to-device"});
  const std::vector<std::string> entries = FolderEntries();
  using M = TTextWriter::TMode;
  for (const M mode : {M::Rewrite, M::Append, M::SafeRewrite}) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name + (mode == M::Rewrite ? ", rewrite" : mode == M::Append ? ", append" : ", safe rewrite"));
      const TNodeState node = NodeState(Path(name));
      const TNodeState target = NodeState(LinkTarget(Path(name)));
      const TStepWatch watch(name);
      EXPECT_EQ(IoMessage([&] {
                  TTextWriter writer(Path(name), mode);
                  writer.WriteLine("stored");
                  writer.Close();
                }),
                "File access denied");
      EXPECT_EQ(NodeState(Path(name)), node);
      EXPECT_EQ(NodeState(LinkTarget(Path(name))), target);
      EXPECT_EQ(FolderEntries(), entries);
    }
  }
  if (!device) GTEST_SKIP() << "no device node can be made here; the FIFO cases ran";
}

// Kept copies of files with names up to the longest the folder takes: where
// "<name>.kept" would be too long, the name is cut and marked with a digest
// of the whole name, keeps its extension and still ends in ".kept", so no
// calendar can have it; two long names that start alike keep apart.
TEST_F(TextFileTest, KeptCopiesOfFilesWithLongNamesCanBeNamed) {
  const std::size_t limit = FileNameLimit(Folder());
  ASSERT_EQ(limit, 255u);
  for (std::size_t length = 240; length <= limit; ++length) {
    for (const std::string extension : {"", ".cfg", ".rcr"}) {
      if (length + extension.size() > limit) continue;
      const std::string name = std::string(length, 'n') + extension;
      SCOPED_TRACE(std::to_string(length) + extension);
      WriteBytes(Path(name), "first\r\n");
      const std::string first = KeepFile(Path(name));
      WriteWholeFile(Path(name), "second\r\n");
      const std::string second = KeepFile(Path(name));
      WriteWholeFile(Path(name), "third\r\n");
      const std::string third = KeepFile(Path(name));
      for (const std::string& kept : {first, second, third}) {
        ASSERT_EQ(kept.rfind(Folder(), 0), 0u) << kept;
        const std::string leaf = kept.substr(Folder().size());
        EXPECT_LE(leaf.size(), limit) << leaf;
        EXPECT_NE(leaf.find(extension + ".kept"), std::string::npos) << leaf;
        EXPECT_EQ(leaf.substr(0, 200), name.substr(0, 200));
      }
      EXPECT_EQ(ReadBytes(first), "first\r\n");
      EXPECT_EQ(ReadBytes(second), "second\r\n");
      EXPECT_EQ(ReadBytes(third), "third\r\n");
      EXPECT_NE(first, second);
      EXPECT_NE(second, third);
      if (name.size() + 5 <= limit) {
        EXPECT_EQ(first, Path(name + ".kept"));
      }
      std::filesystem::remove(first);
      std::filesystem::remove(second);
      std::filesystem::remove(third);
      std::filesystem::remove(Path(name));
    }
  }
  // Alike in their first 250 bytes.
  const std::string a = std::string(250, 'n') + "a", b = std::string(250, 'n') + "b";
  WriteBytes(Path(a), "a\r\n");
  WriteBytes(Path(b), "b\r\n");
  const std::string keptA = KeepFile(Path(a)), keptB = KeepFile(Path(b));
  EXPECT_NE(keptA, keptB);
  EXPECT_EQ(ReadBytes(keptA), "a\r\n");
  EXPECT_EQ(ReadBytes(keptB), "b\r\n");
}

// Keeping a file stops at the first name it cannot look at, with that
// error's message, instead of trying names for ever.
TEST_F(TextFileTest, KeepingAFileEndsOnAnyError) {
  WriteBytes(Path("file"), "x\r\n");
  std::filesystem::create_symlink("loop", Path("loop"));
  const struct {
    const char* name;
    std::string path;
    const char* message;
  } cases[] = {
      {"below a file", Path("file/notes"), "Invalid filename"},
      {"below a link that loops", Path("loop/notes"), "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TStepWatch watch(c.name, std::chrono::seconds(5));
    EXPECT_EQ(IoMessage([&] { (void)KeepFile(c.path); }), c.message);
  }
}

// A whole-file read takes every byte, past a Ctrl-Z too, and refuses what is
// not a regular file without waiting on it.
TEST_F(TextFileTest, ReadWholeFileTakesEveryByteOfARegularFileOnly) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  WriteBytes(Path("all"), bytes + "\x1A" + bytes);
  EXPECT_EQ(ReadWholeFile(Path("all")), bytes + "\x1A" + bytes);
  WriteBytes(Path("empty"), "");
  EXPECT_EQ(ReadWholeFile(Path("empty")), "");

  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(Path("folder"));
  for (const char* name : {"fifo", "folder"}) {
    SCOPED_TRACE(name);
    try {
      ReadWholeFile(Path(name));
      ADD_FAILURE() << "read";
    } catch (const EInOutError& error) {
      EXPECT_STREQ(error.what(), "File access denied");
    }
  }
  EXPECT_THROW(ReadWholeFile(Path("missing")), EInOutError);
}

}  // namespace
