// The version 3.00 year-file reader, on files built here from the byte layout.
#include "upgrade/yearfile.h"

#include "platform/errors.h"
#include "tests/support/fixtures.h"
#include "tests/upgrade/year_bytes.h"

#include <climits>
#include <filesystem>
#include <string>

namespace {

using namespace year_bytes;

class YearFileTest : public TempFolderTest {
 protected:
  // Each call writes to the same dayquill.2001 in the temporary folder, replacing what an earlier
  // call wrote.
  std::string Write(const std::string& bytes) {
    const std::string path = Path("dayquill.2001");
    WriteBytes(path, bytes);
    return path;
  }
};

// The record fields sit at fixed offsets. Month, day and year are at 0, 4 and 8. The ten notes
// start at 12 + 101k and the ten links at 1022 + 101k, each a length byte and 100 characters. The
// date link is at 2032, and the picture name at 2133 is a length byte and 25 characters, which
// leaves byte 2159 as filler in a 2160-byte record.
TEST_F(YearFileTest, OneRecordGivesItsFieldsThenTheEnd) {
  std::string rec = Record(3, 17, 2001);
  PutText(rec, NoteAt(0), "Dentist at 9");
  PutText(rec, NoteAt(9), "last note");
  PutText(rec, NoteURLAt(0), "http://example.org/dentist");
  PutText(rec, NoteURLAt(9), "last link");
  PutText(rec, DateURLAt, "day.html");
  PutText(rec, DateImageAt, "sun.gif");

  TYearFile file(Write(rec));
  ASSERT_FALSE(file.Eof());
  TNoteRecord r;
  file.Read(r);
  EXPECT_EQ(r.Month, 3);
  EXPECT_EQ(r.Day, 17);
  EXPECT_EQ(r.Year, 2001);
  EXPECT_EQ(r.Notes[0].str(), "Dentist at 9");
  EXPECT_EQ(r.Notes[9].str(), "last note");
  for (int k = 1; k < 9; ++k) EXPECT_TRUE(r.Notes[k].empty()) << k;
  EXPECT_EQ(r.NoteURLs[0].str(), "http://example.org/dentist");
  EXPECT_EQ(r.NoteURLs[9].str(), "last link");
  EXPECT_EQ(r.DateURL.str(), "day.html");
  EXPECT_EQ(r.DateImage.str(), "sun.gif");
  // Eof turns true as soon as the one record has been read.
  EXPECT_TRUE(file.Eof());
}

TEST_F(YearFileTest, EmptyFileHoldsNoRecords) {
  TYearFile file(Write(""));
  EXPECT_TRUE(file.Eof());
}

TEST_F(YearFileTest, IncompleteLastRecordIsReadBeyondEnd) {
  // 1 and 2159 leftover bytes both leave Eof false after the full record, and the next Read throws
  // error 100 instead of returning a partial record.
  for (std::size_t extra : {std::size_t{1}, RecordBytes - 1}) {
    SCOPED_TRACE(extra);
    TYearFile file(Write(Record(1, 2, 2001) + std::string(extra, 'x')));
    TNoteRecord r;
    ASSERT_FALSE(file.Eof());
    file.Read(r);
    EXPECT_EQ(r.Day, 2);
    ASSERT_FALSE(file.Eof());
    try {
      file.Read(r);
      FAIL() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "Read beyond end of file");
      EXPECT_EQ(e.ErrorCode, 100);
    }
  }
}

// Many records cross the reader's blocks; each must come out whole and in order.
TEST_F(YearFileTest, ManyRecordsKeepTheirOrder) {
  std::string bytes;
  // 300 records make 648000 bytes; day and year differ for each i and the note moves through slots
  // i % 10, so a record read out of order or across a block edge shows.
  for (int i = 0; i < 300; ++i) {
    std::string rec = Record(i % 12 + 1, i, 1990 + i);
    PutText(rec, NoteAt(i % 10), "note " + std::to_string(i));
    bytes += rec;
  }
  TYearFile file(Write(bytes));
  TNoteRecord r;
  for (int i = 0; i < 300; ++i) {
    ASSERT_FALSE(file.Eof()) << i;
    file.Read(r);
    ASSERT_EQ(r.Day, i);
    ASSERT_EQ(r.Year, 1990 + i);
    ASSERT_EQ(r.Notes[i % 10].str(), "note " + std::to_string(i));
  }
  EXPECT_TRUE(file.Eof());
}

TEST_F(YearFileTest, NumbersAreLittleEndianSignedAndUntested) {
  const struct {
    int32_t month, day, year;
  } cases[] = {{0, 0, 0}, {-1, 32, 0x01020304}, {INT32_MIN, INT32_MAX, -2001}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    std::string rec = Record(c.month, c.day, c.year);
    PutText(rec, NoteAt(4), "a note on no date");
    TYearFile file(Write(rec));
    TNoteRecord r;
    file.Read(r);
    EXPECT_EQ(r.Month, c.month);
    EXPECT_EQ(r.Day, c.day);
    EXPECT_EQ(r.Year, c.year);
    EXPECT_EQ(r.Notes[4].str(), "a note on no date");
    EXPECT_TRUE(RecordHoldsText(r));
  }
}

// Every field full to its capacity, each with its own character, so that a
// wrong offset or a byte taken from a neighbour shows.
TEST_F(YearFileTest, LengthAtCapacityTakesEveryCharacter) {
  std::string rec = Record(12, 31, 2010);
  for (int k = 0; k < 10; ++k) {
    // Notes take upper-case 'A'+k and links lower-case 'a'+k, so each of the twenty 100-character
    // fields is told apart from its neighbours.
    PutText(rec, NoteAt(k), std::string(100, static_cast<char>('A' + k)));
    PutText(rec, NoteURLAt(k), std::string(100, static_cast<char>('a' + k)));
  }
  PutText(rec, DateURLAt, std::string(100, 'u'));
  PutText(rec, DateImageAt, std::string(25, 'p'));
  TYearFile file(Write(rec));
  TNoteRecord r;
  file.Read(r);
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(r.Notes[k].str(), std::string(100, static_cast<char>('A' + k))) << k;
    EXPECT_EQ(r.NoteURLs[k].str(), std::string(100, static_cast<char>('a' + k))) << k;
  }
  EXPECT_EQ(r.DateURL.str(), std::string(100, 'u'));
  EXPECT_EQ(r.DateImage.str(), std::string(25, 'p'));
}

TEST_F(YearFileTest, LengthZeroIsEmptyWhateverTheCharacters) {
  // Every character byte holds 'z' and only the length bytes are 0, so any character read past a
  // zero length would show.
  std::string rec = BlankRecord('z');  // every character byte holds 'z'
  PutInt(rec, 0, 5);
  PutInt(rec, 4, 6);
  PutInt(rec, 8, 2001);
  for (int k = 0; k < 10; ++k) {
    rec[NoteAt(k)] = 0;
    rec[NoteURLAt(k)] = 0;
  }
  rec[DateURLAt] = 0;
  rec[DateImageAt] = 0;
  TYearFile file(Write(rec));
  TNoteRecord r;
  file.Read(r);
  EXPECT_EQ(r, (TNoteRecord{5, 6, 2001, {}, {}, {}, {}}));
  EXPECT_FALSE(RecordHoldsText(r));
}

// A length byte over the capacity takes the field's own characters only.
TEST_F(YearFileTest, LengthOverCapacityIsCutToTheField) {
  std::string rec = Record(1, 1, 2001);
  // Length bytes of 255, 101, 200 and 26 are beyond the 100 or 25 each field holds; the note after
  // the 255 still reads "next", so the over-long length did not run into it.
  PutText(rec, NoteAt(2), std::string(100, 'n'), 255);
  PutText(rec, NoteAt(3), "next");
  PutText(rec, NoteURLAt(9), std::string(100, 'l'), 101);
  PutText(rec, DateURLAt, std::string(100, 'd'), 200);
  PutText(rec, DateImageAt, std::string(25, 'i'), 26);
  // Byte 2159 would appear as a 26th character if the picture name took its length byte of 26 at
  // face value.
  rec[RecordBytes - 1] = '!';  // the filler after the picture name
  TYearFile file(Write(rec));
  TNoteRecord r;
  file.Read(r);
  EXPECT_EQ(r.Notes[2].str(), std::string(100, 'n'));
  EXPECT_EQ(r.Notes[3].str(), "next");
  EXPECT_EQ(r.NoteURLs[9].str(), std::string(100, 'l'));
  EXPECT_EQ(r.DateURL.str(), std::string(100, 'd'));
  EXPECT_EQ(r.DateImage.str(), std::string(25, 'i'));
}

TEST_F(YearFileTest, WhichRecordsHoldText) {
  const struct {
    const char* name;
    std::size_t at;
    bool holds;
  } cases[] = {
      {"no text at all", 0, false},        {"only the picture name", DateImageAt, false},
      {"only the date link", DateURLAt, true}, {"only note 10", NoteAt(9), true},
      {"only note link 10", NoteURLAt(9), true}, {"only note 1", NoteAt(0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string rec = Record(2, 3, 2001);
    if (c.at != 0) PutText(rec, c.at, "x");
    TYearFile file(Write(rec));
    TNoteRecord r;
    file.Read(r);
    EXPECT_EQ(RecordHoldsText(r), c.holds);
  }
}

TEST_F(YearFileTest, FileThatCannotBeOpened) {
  std::filesystem::create_directory(Path("folder"));
  const struct {
    const char* name;
    std::string path;
    const char* message;
  } cases[] = {
      {"missing", Path("dayquill.1999"), "File not found"},
      {"a folder", Path("folder"), "File access denied"},
      {"missing folder", Path("none/dayquill.1999"), "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      TYearFile file(c.path);
      FAIL() << "opened";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
