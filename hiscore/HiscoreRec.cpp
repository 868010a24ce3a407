// High-score entries: defaults, display and record insertion.
#include "HiscoreRec.h"

#include <algorithm>
#include <cstring>

#include "Cp1250.h"

namespace zaf {

THiscoreRec DefaultEntry(int rank, double stamp) {
  // Zeroing first leaves the reserved byte and the twelve name bytes after "Kalandor" at 0. Points
  // run from 5000 at rank 1 down to 1000 at rank 5, the order CouldBeStored wants.
  THiscoreRec rec{};
  constexpr std::string_view kName = "Kalandor";
  rec.Name[0] = static_cast<std::uint8_t>(kName.size());
  std::memcpy(rec.Name + 1, kName.data(), kName.size());
  rec.Points = static_cast<std::uint16_t>((6 - rank) * 1000);
  rec.Stamp = stamp;
  return rec;
}

std::string DisplayName(const THiscoreRec& rec) {
  const std::size_t len = std::min<std::size_t>(rec.Name[0], kHiscoreNameMax);
  return Cp1250ToUtf8(std::string_view(reinterpret_cast<const char*>(rec.Name + 1), len));
}

int RecordRank(const THiscoreTable& table, std::int32_t score) {
  // A tie goes below the entry it equals: 3000 against the default table gives rank 4.
  for (int i = 0; i < kHiscoreEntries; ++i)
    if (std::int32_t{table[static_cast<std::size_t>(i)].Points} < score) return i + 1;
  return 0;
}

void InsertRecord(THiscoreTable& table, int rank, std::string_view nameBytes, std::int32_t score, double stamp) {
  const auto r = static_cast<std::size_t>(rank - 1);
  // Bottom up, so that each entry is copied before it is overwritten; rank 5 moves nothing. A rank
  // of 0 from RecordRank must not get here: it would index outside the table.
  for (std::size_t i = kHiscoreEntries - 1; i > r; --i) table[i] = table[i - 1];
  THiscoreRec& rec = table[r];
  const std::size_t len = std::min(nameBytes.size(), kHiscoreNameMax);
  rec.Name[0] = static_cast<std::uint8_t>(len);
  std::memcpy(rec.Name + 1, nameBytes.data(), len);
  rec.Points = static_cast<std::uint16_t>(static_cast<std::uint32_t>(score) & 0xFFFFu);
  rec.Stamp = stamp;
}

bool IsRecordName(std::string_view utf8) {
  const auto bytes = Utf8ToCp1250(utf8);
  if (!bytes || bytes->size() > kHiscoreNameMax) return false;
  // The conversion lets these five through, so they are refused by value; a test for all of 80..9F
  // would also refuse real characters.
  constexpr std::string_view kUndefined = "\x81\x83\x88\x90\x98";
  return std::none_of(bytes->begin(), bytes->end(), [&](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F || kUndefined.find(c) != std::string_view::npos;
  });
}

bool CouldBeStored(const THiscoreTable& table) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].Name[0] > kHiscoreNameMax) return false;
    // A record goes in above the first entry it beats, so no entry ever beats the one above.
    if (i > 0 && table[i].Points > table[i - 1].Points) return false;
  }
  return true;
}

}  // namespace zaf

namespace zaf {

double StampOf(int year, int month, int day, double secondsOfDay) {
  // Days from the civil date to 1970-01-01 (H. Hinnant's algorithm), then moved to 1899-12-30.
  const long y = year - (month <= 2 ? 1 : 0);
  // Division truncates towards zero, so years below 0 are shifted by 399 to round down.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // The year starts in March (0) and ends in February (11), which puts the leap day last.
  const long mp = (month + 9) % 12;
  const long doy = (153 * mp + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long days1970 = era * 146097 + doe - 719468;
  // 1970-01-01 is day 25569 from 1899-12-30, so its noon gives 25569.5.
  return static_cast<double>(days1970 + 25569) + secondsOfDay / 86400.0;
}

}  // namespace zaf
