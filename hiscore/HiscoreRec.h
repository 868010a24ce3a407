// The 32-byte high-score entry, the table of five, and the insertion of a new record.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zaf {

static_assert(std::endian::native == std::endian::little,
              "entries are stored in memory exactly as in the file, which is little-endian");

// Same layout in memory and in HISCORE.DAT; every byte travels with the entry.
struct THiscoreRec {
  std::uint8_t Name[21];   // Name[0]: length 0..20; Name[1..20]: Windows-1250 characters
  std::uint8_t Reserved;   // alignment byte, carried along, never set after creation
  std::uint16_t Points;    // 0..65535
  double Stamp;            // local days since 1899-12-30 00:00
};
static_assert(sizeof(THiscoreRec) == 32);
static_assert(offsetof(THiscoreRec, Reserved) == 21);
static_assert(offsetof(THiscoreRec, Points) == 22);
static_assert(offsetof(THiscoreRec, Stamp) == 24);

inline constexpr int kHiscoreEntries = 5;
inline constexpr std::size_t kHiscoreNameMax = 20;

// Ranks 1..5 live at indices 0..4, best first.
using THiscoreTable = std::array<THiscoreRec, kHiscoreEntries>;

// The default entry of rank 1..5: "Kalandor", (6 - rank) * 1000 points, zeros elsewhere.
THiscoreRec DefaultEntry(int rank, double stamp);

// The name as shown in its label, in UTF-8. A length byte above 20 is outside the format:
// the first 20 characters are shown and the stored bytes are left as they are.
std::string DisplayName(const THiscoreRec& rec);

// The first rank 1..5 whose Points is below score, or 0 when the score makes no record.
int RecordRank(const THiscoreTable& table, std::int32_t score);

// Puts a record at rank 1..5: the entries from that rank down move one place, the old
// fifth is lost. nameBytes are Windows-1250 bytes, cut to 20; the name bytes after the new
// name and the reserved byte of the slot are kept. Points gets score's low 16 bits, Stamp
// becomes stamp: the moment of the record, not the date of the entry it pushed down.
void InsertRecord(THiscoreTable& table, int rank, std::string_view nameBytes, std::int32_t score, double stamp);

// Whether a name (UTF-8) is one a record can carry as the name box lets it be typed: at most
// kHiscoreNameMax characters, each one Windows-1250 holds and none a control character (C0,
// DEL or C1, which takes in the five bytes the code page leaves undefined). The empty name is
// one. What a record's name may be outside the game (the hunt server's table) is this rule.
bool IsRecordName(std::string_view utf8);

// Whether the game could have written this table: every length byte within 20 and the
// points best first (equal points may follow each other). The other bytes are never checked:
// the reserved byte, the bytes after a name and the stamps may hold anything.
bool CouldBeStored(const THiscoreTable& table);

}  // namespace zaf

namespace zaf {

// A date and time of day as the entry's Stamp: days since 1899-12-30 00:00, the fraction
// being the part of the day passed (proleptic Gregorian calendar).
double StampOf(int year, int month, int day, double secondsOfDay);

}  // namespace zaf
