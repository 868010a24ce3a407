// The entry's layout and the insertion of a record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Cp1250.h"
#include "HiscoreRec.h"

namespace zaf {
namespace {

constexpr double kRecordMoment = 46500.75;

THiscoreTable Defaults() {
  THiscoreTable t{};
  for (int rank = 1; rank <= 5; ++rank) t[static_cast<std::size_t>(rank - 1)] = DefaultEntry(rank, 46000.25);
  return t;
}

TEST(Record, DefaultEntryBytes) {
  const THiscoreRec rec = DefaultEntry(1, 1.5);
  unsigned char bytes[32];
  std::memcpy(bytes, &rec, 32);
  EXPECT_EQ(bytes[0], 8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 1), 8), "Kalandor");
  for (int i = 9; i <= 21; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[22], 0x88);
  EXPECT_EQ(bytes[23], 0x13);
  EXPECT_EQ(DefaultEntry(5, 0).Points, 1000);
}

TEST(Record, InsertAtTheTopMovesEveryoneDown) {
  THiscoreTable t = Defaults();
  t[0].Reserved = 0x5A;
  InsertRecord(t, 1, "Anna", 6200, kRecordMoment);
  EXPECT_EQ(DisplayName(t[0]), "Anna");
  EXPECT_EQ(t[0].Points, 6200);
  EXPECT_EQ(t[0].Reserved, 0x5A);  // the slot's reserved byte stays
  EXPECT_EQ(t[1].Points, 5000);
  EXPECT_EQ(t[1].Reserved, 0x5A);  // moved along with its entry
  EXPECT_EQ(t[4].Points, 2000);    // the old fifth is gone
}

// The new entry carries the moment of the record; every entry that moved keeps its own date.
// (A slot's old date on a new record once put an imported entry's year on today's record.)
TEST(Record, TheNewEntryIsDatedAndTheMovedOnesKeepTheirDates) {
  for (int rank = 1; rank <= kHiscoreEntries; ++rank) {
    SCOPED_TRACE(rank);
    THiscoreTable t = Defaults();
    for (std::size_t i = 0; i < t.size(); ++i) t[i].Stamp = 45000.0 + static_cast<double>(i);
    const THiscoreTable before = t;
    InsertRecord(t, rank, "Anna", 5500, kRecordMoment);
    const auto r = static_cast<std::size_t>(rank - 1);
    EXPECT_EQ(t[r].Stamp, kRecordMoment);
    for (std::size_t i = 0; i < r; ++i) EXPECT_EQ(t[i].Stamp, before[i].Stamp);
    for (std::size_t i = r + 1; i < t.size(); ++i) EXPECT_EQ(t[i].Stamp, before[i - 1].Stamp);
  }
}

TEST(Record, InsertAtTheBottomReplacesOnlyTheFifth) {
  THiscoreTable t = Defaults();
  const THiscoreTable before = t;
  InsertRecord(t, 5, "Bo", 1500, kRecordMoment);
  EXPECT_EQ(std::memcmp(&t, &before, 4 * sizeof(THiscoreRec)), 0);
  EXPECT_EQ(DisplayName(t[4]), "Bo");
  EXPECT_EQ(t[4].Points, 1500);
}

TEST(Record, ShortNameKeepsTheTailOfTheOldOne) {
  THiscoreTable t = Defaults();
  InsertRecord(t, 3, "Dani", 3500, kRecordMoment);
  EXPECT_EQ(t[2].Name[0], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t[2].Name + 1), 8), "Danindor");
  EXPECT_EQ(DisplayName(t[2]), "Dani");
}

TEST(Record, LongNamesAndScoresAreCut) {
  THiscoreTable t = Defaults();
  InsertRecord(t, 1, "abcdefghijklmnopqrstuvwxyz", 29000, kRecordMoment);
  EXPECT_EQ(t[0].Name[0], 20);
  EXPECT_EQ(DisplayName(t[0]), "abcdefghijklmnopqrst");
  EXPECT_EQ(t[0].Points, 29000);
  InsertRecord(t, 1, "", 70000, kRecordMoment);  // only the low 16 bits fit
  EXPECT_EQ(t[0].Points, 70000 - 65536);
  EXPECT_EQ(DisplayName(t[0]), "");
}

TEST(Record, LengthByteBeyondTheFormatShowsTwentyCharacters) {
  THiscoreRec rec{};
  rec.Name[0] = 200;
  for (int i = 1; i <= 20; ++i) rec.Name[i] = static_cast<std::uint8_t>('a' + i - 1);
  rec.Reserved = 'X';  // not part of the name, even with a length that says so
  EXPECT_EQ(DisplayName(rec), "abcdefghijklmnopqrst");
  EXPECT_EQ(rec.Name[0], 200);
}

// What an imported file must be: a table that the insertion rule could have made. Only the
// length bytes and the order of the points count; every other byte may hold anything.
TEST(Record, ATableTheGameCouldHaveWritten) {
  struct Case {
    const char* what;
    void (*change)(THiscoreTable&);
    bool stored;
  };
  const Case cases[] = {
      {"the default table", [](THiscoreTable&) {}, true},
      {"equal points", [](THiscoreTable& t) { t[2].Points = t[1].Points; }, true},
      {"all zero", [](THiscoreTable& t) { t = THiscoreTable{}; }, true},
      {"a name of 20", [](THiscoreTable& t) { t[4].Name[0] = 20; }, true},
      {"any reserved byte, stamp and tail", [](THiscoreTable& t) {
         t[0].Reserved = 0xFF;
         t[0].Stamp = -1e300;
         t[0].Name[20] = 0xFF;
       }, true},
      {"a name of 21", [](THiscoreTable& t) { t[4].Name[0] = 21; }, false},
      {"a length byte of 255", [](THiscoreTable& t) { t[0].Name[0] = 255; }, false},
      {"the second beats the first", [](THiscoreTable& t) { t[1].Points = 5001; }, false},
      {"the last beats the fourth", [](THiscoreTable& t) { t[4].Points = 2001; }, false},
      {"worst first", [](THiscoreTable& t) { std::reverse(t.begin(), t.end()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    THiscoreTable t = Defaults();
    c.change(t);
    EXPECT_EQ(CouldBeStored(t), c.stored);
  }
}

TEST(Record, HungarianNamesShowInUtf8) {
  THiscoreTable t = Defaults();
  InsertRecord(t, 2, *Utf8ToCp1250("Győző"), 4100, kRecordMoment);
  EXPECT_EQ(t[1].Name[0], 5);
  EXPECT_EQ(DisplayName(t[1]), "Győző");
}

}  // namespace
}  // namespace zaf
