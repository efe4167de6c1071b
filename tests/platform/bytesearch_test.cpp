// The vector byte searches against a byte-by-byte search, at every length
// and place around the block sizes, and at every alignment.
#include "platform/bytesearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<const char*> EachByHand(const std::string& bytes, std::size_t from, std::size_t size, char c, int max) {
  std::vector<const char*> found;
  for (std::size_t i = from; i < from + size && static_cast<int>(found.size()) < max; ++i) {
    if (bytes[i] == c) found.push_back(bytes.data() + i);
  }
  return found;
}

std::vector<const char*> Each(const std::string& bytes, std::size_t from, std::size_t size, char c, int max) {
  std::vector<const char*> found(static_cast<std::size_t>(max) + 1);
  found.resize(static_cast<std::size_t>(FindEach(bytes.data() + from, size, c, found.data(), max)));
  return found;
}

// Every case runs with the wide and the narrow registers.
class ByteSearch : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override { AllowAvx2Search(GetParam()); }
  void TearDown() override { AllowAvx2Search(true); }
};

TEST_P(ByteSearch, FindEitherGivesTheFirstOfEitherByte) {
  for (std::size_t from = 0; from < 3; ++from) {
    for (std::size_t size = 0; size <= 140; ++size) {
      std::string bytes(from + size + 70,
                        'a');  // bytes past the searched ones must not count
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

TEST_P(ByteSearch, FindEachGivesEveryMatchInOrderUpToMax) {
  for (std::size_t from = 0; from < 3; ++from) {
    for (std::size_t size = 0; size <= 200; ++size) {
      std::string bytes(from + size + 70,
                        '"');  // quotes past the searched bytes must not count
      for (std::size_t i = 0; i < size; ++i) bytes[from + i] = (i * 7 + size) % 5 == 0 ? '"' : 'x';
      for (int max : {0, 1, 3, 50, 1000}) {
        ASSERT_EQ(Each(bytes, from, size, '"', max), EachByHand(bytes, from, size, '"', max))
            << from << " " << size << " " << max;
      }
      // A NUL byte is looked for like any other; the padding of the last block
      // is no match.
      std::string nul(bytes.size(), 'y');
      if (size > 0) nul[from + size - 1] = '\0';
      ASSERT_EQ(Each(nul, from, size, '\0', 5), EachByHand(nul, from, size, '\0', 5)) << from << " " << size;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Registers, ByteSearch, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Avx2" : "Sse2"; });

}  // namespace
