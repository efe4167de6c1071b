// The byte searches against a byte-by-byte search, at every length and place
// around the block size, and at every alignment.
#include "platform/bytesearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What FindEitherMarking gives: the stop and the marks before it.
struct TMarked {
  const char* Stop;
  std::vector<const char*> Marks;
  bool operator==(const TMarked&) const = default;
};

TMarked MarkedByHand(const std::string& bytes, std::size_t from, std::size_t size, char c, int max) {
  TMarked marked{nullptr, {}};
  for (std::size_t i = from; i < from + size; ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\x1A') {
      marked.Stop = bytes.data() + i;
      break;
    }
    if (bytes[i] == c && static_cast<int>(marked.Marks.size()) < max) marked.Marks.push_back(bytes.data() + i);
  }
  return marked;
}

TMarked Marked(const std::string& bytes, std::size_t from, std::size_t size, char c, int max) {
  std::vector<const char*> found(static_cast<std::size_t>(max) + 1);
  int count = 0;
  const char* stop = FindEitherMarking(bytes.data() + from, size, '\r', '\x1A', c, found.data(), max, count);
  found.resize(static_cast<std::size_t>(count));
  return {stop, found};
}

TEST(ByteSearch, FindEitherGivesTheFirstOfEitherByte) {
  for (std::size_t from = 0; from < 3; ++from) {
    for (std::size_t size = 0; size <= 140; ++size) {
      // The bytes past the searched ones must not count.
      std::string bytes(from + size + 70, 'a');
      bytes[from + size] = '\r';
      EXPECT_EQ(FindEither(bytes.data() + from, size, '\r', '\x1A'), nullptr) << from << " " << size;
      for (std::size_t at = 0; at < size; ++at) {
        std::string one = bytes;
        one[from + at] = at % 2 ? '\r' : '\x1A';
        if (at + 1 < size) one[from + at + 1] = '\r';
        ASSERT_EQ(FindEither(one.data() + from, size, '\r', '\x1A'), one.data() + from + at)
            << from << " " << size << " " << at;
      }
    }
  }
}

TEST(ByteSearch, FindEitherMarkingGivesTheMarksBeforeTheStopUpToMax) {
  for (std::size_t from = 0; from < 3; ++from) {
    for (std::size_t size = 0; size <= 200; ++size) {
      std::string bytes(from + size + 70, '"');  // quotes past the searched bytes must not count
      for (std::size_t i = 0; i < size; ++i) bytes[from + i] = (i * 7 + size) % 5 == 0 ? '"' : 'x';
      for (std::size_t stopAt : {size, size / 2, size / 3 + 1, std::size_t{63}, std::size_t{64}}) {
        std::string withStop = bytes;
        if (stopAt < size) withStop[from + stopAt] = stopAt % 2 ? '\r' : '\x1A';
        for (int max : {0, 1, 3, 50, 1000}) {
          ASSERT_EQ(Marked(withStop, from, size, '"', max), MarkedByHand(withStop, from, size, '"', max))
              << from << " " << size << " " << stopAt << " " << max;
        }
      }
      // A NUL byte is looked for like any other, also as the last byte searched.
      std::string nul(bytes.size(), 'y');
      if (size > 0) nul[from + size - 1] = '\0';
      ASSERT_EQ(Marked(nul, from, size, '\0', 5), MarkedByHand(nul, from, size, '\0', 5)) << from << " " << size;
    }
  }
}

}  // namespace
