// The entry's layout and the insertion of a record.
#include <gtest/gtest.h>

#include <cstring>

#include "Cp1250.h"
#include "HiscoreRec.h"

namespace zaf {
namespace {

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
  InsertRecord(t, 1, "Anna", 6200);
  EXPECT_EQ(DisplayName(t[0]), "Anna");
  EXPECT_EQ(t[0].Points, 6200);
  EXPECT_EQ(t[0].Reserved, 0x5A);  // the slot's reserved byte and stamp stay
  EXPECT_EQ(t[0].Stamp, 46000.25);
  EXPECT_EQ(t[1].Points, 5000);
  EXPECT_EQ(t[1].Reserved, 0x5A);  // moved along with its entry
  EXPECT_EQ(t[4].Points, 2000);    // the old fifth is gone
}

TEST(Record, InsertAtTheBottomReplacesOnlyTheFifth) {
  THiscoreTable t = Defaults();
  const THiscoreTable before = t;
  InsertRecord(t, 5, "Bo", 1500);
  EXPECT_EQ(std::memcmp(&t, &before, 4 * sizeof(THiscoreRec)), 0);
  EXPECT_EQ(DisplayName(t[4]), "Bo");
  EXPECT_EQ(t[4].Points, 1500);
}

TEST(Record, ShortNameKeepsTheTailOfTheOldOne) {
  THiscoreTable t = Defaults();
  InsertRecord(t, 3, "Dani", 3500);
  EXPECT_EQ(t[2].Name[0], 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(t[2].Name + 1), 8), "Danindor");
  EXPECT_EQ(DisplayName(t[2]), "Dani");
}

TEST(Record, LongNamesAndScoresAreCut) {
  THiscoreTable t = Defaults();
  InsertRecord(t, 1, "abcdefghijklmnopqrstuvwxyz", 29000);
  EXPECT_EQ(t[0].Name[0], 20);
  EXPECT_EQ(DisplayName(t[0]), "abcdefghijklmnopqrst");
  EXPECT_EQ(t[0].Points, 29000);
  InsertRecord(t, 1, "", 70000);  // only the low 16 bits fit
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

TEST(Record, HungarianNamesShowInUtf8) {
  THiscoreTable t = Defaults();
  InsertRecord(t, 2, *Utf8ToCp1250("Győző"), 4100);
  EXPECT_EQ(t[1].Name[0], 5);
  EXPECT_EQ(DisplayName(t[1]), "Győző");
}

}  // namespace
}  // namespace zaf
