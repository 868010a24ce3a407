// Short-hand tables for tests.
#include "Tables.h"

#include <algorithm>
#include <cstring>

namespace zaf {

THiscoreTable TableOf(std::initializer_list<std::pair<std::string_view, int>> entries, double stamp) {
  THiscoreTable table{};
  std::size_t i = 0;
  for (const auto& [name, points] : entries) {
    // Entries beyond the table's size are dropped; with fewer, the remaining records stay zero
    // from the initialization above.
    if (i == table.size()) break;
    THiscoreRec& rec = table[i++];
    const std::size_t len = std::min(name.size(), kHiscoreNameMax);
    // The length goes first and the text follows without a terminator: "Bea" becomes 3, 'B', 'e',
    // 'a'. A longer name is cut to kHiscoreNameMax.
    rec.Name[0] = static_cast<std::uint8_t>(len);
    std::memcpy(rec.Name + 1, name.data(), len);
    rec.Points = static_cast<std::uint16_t>(points);
    rec.Stamp = stamp;
  }
  return table;
}

THiscoreTable DefaultTable(double stamp) {
  THiscoreTable table{};
  for (int rank = 1; rank <= kHiscoreEntries; ++rank) table[static_cast<std::size_t>(rank - 1)] = DefaultEntry(rank, stamp);
  return table;
}

Bytes BytesOf(const THiscoreTable& table) {
  Bytes bytes(sizeof table);
  std::memcpy(bytes.data(), &table, sizeof table);
  return bytes;
}

THiscoreTable TableFrom(const Bytes& bytes) {
  THiscoreTable table{};
  // The smaller size bounds the copy: extra bytes are ignored, and a short input leaves the rest
  // of the table zero.
  std::memcpy(&table, bytes.data(), std::min(bytes.size(), sizeof table));
  return table;
}

std::string Describe(const THiscoreTable& table) {
  std::string text;
  for (const auto& rec : table) {
    // Only the first record finds text empty, so no space leads or trails.
    if (!text.empty()) text += ' ';
    text += DisplayName(rec) + "/" + std::to_string(rec.Points);
  }
  return text;
}

}  // namespace zaf
