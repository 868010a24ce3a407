// HISCORE.DAT: five 32-byte entries, no header. Load, first-run creation, and saves that
// lose nothing: atomic where the folder allows it, merged under a lock with other copies.
#include "Hiscore.h"

#include <cstring>
#include <utility>

#include "SharedFile.h"

namespace zaf {
namespace {

constexpr std::size_t kEntrySize = sizeof(THiscoreRec);

// Reads entries in order until one comes up short; that one keeps the bytes that were read
// at its start and its old bytes after them, later entries keep their old contents.
// True when all five were whole.
bool readEntries(File& file, THiscoreTable& table) {
  for (auto& rec : table) {
    unsigned char buf[kEntrySize];
    const std::size_t got = file.read(buf, kEntrySize);
    std::memcpy(&rec, buf, got);
    if (got != kEntrySize) return false;
  }
  return true;
}

void writeEntry(File& file, const THiscoreRec& rec) {
  if (file.write(&rec, kEntrySize) != kEntrySize) throw HiscoreError(HiscoreError::kDiskFull);
}

// The rank of the entry that holds this record, 0 when none does.
int RankHolding(const THiscoreTable& table, std::string_view name, std::int32_t score) {
  const auto points = static_cast<std::uint16_t>(static_cast<std::uint32_t>(score) & 0xFFFFu);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const THiscoreRec& rec = table[i];
    if (rec.Points == points && rec.Name[0] == name.size() && std::memcmp(rec.Name + 1, name.data(), name.size()) == 0)
      return static_cast<int>(i) + 1;
  }
  return 0;
}

}  // namespace

HiscoreStore::HiscoreStore(std::string path, FileSystem& fs, std::function<double()> now)
    : path_(std::move(path)), fs_(fs), now_(std::move(now)) {}

int HiscoreStore::enterRecord(THiscoreTable& table, int rank, std::string_view nameCp1250, std::int32_t score,
                              HiscoreView& view) {
  Record record{std::string(nameCp1250.substr(0, kHiscoreNameMax)), score, now_()};
  // In memory first, as the table had it: should the save fail, the record stays there and
  // waits for the next one.
  InsertRecord(table, rank, record.name, score, record.stamp);
  return saveRecord(table, std::move(record), view);
}

int HiscoreStore::saveRecord(THiscoreTable& table, Record record, HiscoreView& view) {
  pending_.push_back(std::move(record));
  const Record& latest = pending_.back();
  int rank = 0;
  try {
    store([&](const THiscoreTable* onDisk) -> std::optional<THiscoreTable> {
      if (!onDisk) {
        // Nothing whole to merge with: the caller's table holds every waiting record.
        rank = RankHolding(table, latest.name, latest.score);
        return table;
      }
      THiscoreTable merged = *onDisk;
      bool changed = false;
      for (const Record& rec : pending_) {
        if (rec.maybeWritten && (rank = RankHolding(merged, rec.name, rec.score)) != 0) continue;
        rank = RecordRank(merged, rec.score);
        if (rank == 0) continue;  // other copies' records beat it meanwhile
        InsertRecord(merged, rank, rec.name, rec.score, rec.stamp);
        changed = true;
      }
      if (!changed) return std::nullopt;
      return merged;
    });
  } catch (const HiscoreError&) {
    if (progress_.written) pending_.clear();
    for (Record& rec : pending_) rec.maybeWritten = rec.maybeWritten || progress_.begun;
    throw;
  }
  // Written, or beaten for good: either way no longer waiting.
  pending_.clear();
  load(table, view);
  return rank;
}

void HiscoreStore::importTable(std::span<const unsigned char> bytes, THiscoreTable& table, HiscoreView& view) {
  THiscoreTable imported{};
  // What a load of these bytes would meet first.
  if (bytes.size() < sizeof imported) throw HiscoreError(HiscoreError::kReadBeyondEnd);
  std::memcpy(&imported, bytes.data(), sizeof imported);
  // A load would read a longer file's first 160 bytes, but no copy of the game writes one.
  if (bytes.size() > sizeof imported || !CouldBeStored(imported)) throw NotATableError();
  store([&](const THiscoreTable*) -> std::optional<THiscoreTable> { return imported; });
  pending_.clear();
  load(table, view);
}

std::array<unsigned char, sizeof(THiscoreTable)> HiscoreStore::exportTable() {
  auto file = fs_.openExisting(path_);
  THiscoreTable read{};
  if (!readEntries(*file, read)) throw HiscoreError(HiscoreError::kReadBeyondEnd);
  file->close();
  std::array<unsigned char, sizeof(THiscoreTable)> bytes{};
  std::memcpy(bytes.data(), &read, sizeof read);
  return bytes;
}

void HiscoreStore::load(THiscoreTable& table, HiscoreView& view) {
  std::unique_ptr<File> file;
  try {
    file = fs_.openExisting(path_);
  } catch (const HiscoreError& e) {
    if (e.code() == HiscoreError::kNotFound) {
      create(table, view);
      return;
    }
    // There is a table, only not for us now: leave it alone and play on with the defaults.
    showDefaults(table, view);
    throw;
  }
  if (!readEntries(*file, table)) throw HiscoreError(HiscoreError::kReadBeyondEnd);
  view.showTable(table);
  file->close();
}

void HiscoreStore::create(THiscoreTable& table, HiscoreView& view) {
  // A link that points nowhere yet gets its target made.
  const std::string target = fs_.resolve(path_);
  TempWriter out(fs_, target);
  const double stamp = now_();
  for (int rank = 1; rank <= kHiscoreEntries; ++rank) {
    const THiscoreRec rec = DefaultEntry(rank, stamp);
    writeEntry(out.file(), rec);
    table[static_cast<std::size_t>(rank - 1)] = rec;
  }
  view.firstRun();
  view.showTable(table);
  out.finish();
  if (out.placeNew(target)) return;
  // Another copy made the file since the open above; that one is the table now.
  auto file = fs_.openExisting(path_);
  if (!readEntries(*file, table)) throw HiscoreError(HiscoreError::kReadBeyondEnd);
  view.showTable(table);
  file->close();
}

void HiscoreStore::showDefaults(THiscoreTable& table, HiscoreView& view) {
  const double stamp = now_();
  for (int rank = 1; rank <= kHiscoreEntries; ++rank)
    table[static_cast<std::size_t>(rank - 1)] = DefaultEntry(rank, stamp);
  view.showTable(table);
}

void HiscoreStore::store(const Merge& merge) {
  THiscoreTable onDisk{};
  SaveShared(
      fs_, path_, [&](File& file) { return readEntries(file, onDisk); },
      [&](bool whole) -> std::optional<std::vector<unsigned char>> {
        const auto out = merge(whole ? &onDisk : nullptr);
        if (!out) return std::nullopt;
        const auto* bytes = reinterpret_cast<const unsigned char*>(out->data());
        return std::vector<unsigned char>(bytes, bytes + sizeof *out);
      },
      kEntrySize, progress_);
}

}  // namespace zaf
