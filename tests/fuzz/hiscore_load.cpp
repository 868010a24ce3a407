// Fuzz target: any bytes as HISCORE.DAT, through the load path and a record saved over what
// loaded. The load either succeeds or fails with "Read beyond end of file"; it never reads
// past an entry, and a record lands in the file where the insertion rule puts it, every
// other byte of the 160 kept.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "Hiscore.h"
#include "MemoryFiles.h"

namespace {

struct NullView : zaf::HiscoreView {
  void firstRun() override { std::abort(); }  // the file exists: never a first run
  void showTable(const zaf::THiscoreTable& t) override {
    for (const auto& rec : t) {
      const std::string name = zaf::DisplayName(rec);
      if (name.size() > 3 * zaf::kHiscoreNameMax) std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zaf::MemoryFiles files;
  files.files["HISCORE.DAT"].assign(data, data + size);
  zaf::HiscoreStore store("HISCORE.DAT", files, [] { return 0.0; });
  zaf::THiscoreTable table{};
  NullView view;
  try {
    store.load(table, view);
  } catch (const zaf::HiscoreError& e) {
    if (e.code() != zaf::HiscoreError::kReadBeyondEnd || size >= sizeof table) std::abort();
    return 0;
  }
  if (size < sizeof table || std::memcmp(&table, data, sizeof table) != 0) std::abort();
  // A record one point above the fifth entry: the file gets exactly what the insertion
  // rule makes of the table (every other byte as it was read, a longer file cut to a
  // table), and the table is read back from it.
  const std::int32_t score = std::int32_t{table[4].Points} + 1;
  zaf::THiscoreTable expected = table;
  const int rank = zaf::RecordRank(expected, score);
  if (rank == 0) std::abort();
  zaf::InsertRecord(expected, rank, "Fuzz", score, 0.0);  // the store's clock says 0
  if (store.enterRecord(table, rank, "Fuzz", score, view) != rank) std::abort();
  const auto& merged = files.files["HISCORE.DAT"];
  if (merged.size() != sizeof table || std::memcmp(merged.data(), &expected, sizeof table) != 0 ||
      std::memcmp(&table, &expected, sizeof table) != 0)
    std::abort();
  return 0;
}
