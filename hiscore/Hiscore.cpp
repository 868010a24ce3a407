// HISCORE.DAT: five 32-byte entries, no header. Load, first-run creation and atomic save.
#include "Hiscore.h"

#include <cstring>

namespace zaf {
namespace {

constexpr std::size_t kEntrySize = sizeof(THiscoreRec);

// A file written under a temporary name: removed again unless commit() put it in place.
class TempWriter {
 public:
  TempWriter(FileSystem& fs, const std::string& path) : fs_(fs), path_(path) {
    fs_.checkReplaceable(path_);
    file_ = fs_.createTemp(path_, temp_);
  }
  ~TempWriter() {
    if (!file_) return;
    try { file_->close(); } catch (const HiscoreError&) {}
    fs_.remove(temp_);
  }
  TempWriter(const TempWriter&) = delete;
  TempWriter& operator=(const TempWriter&) = delete;

  void write(const THiscoreRec& rec) {
    if (file_->write(&rec, kEntrySize) != kEntrySize) throw HiscoreError(HiscoreError::kDiskFull);
  }
  void commit() {
    file_->sync();
    auto file = std::move(file_);
    try {
      file->close();
      fs_.replace(temp_, path_);
    } catch (...) {
      fs_.remove(temp_);
      throw;
    }
  }

 private:
  FileSystem& fs_;
  std::string path_;
  std::string temp_;
  std::unique_ptr<File> file_;
};

}  // namespace

HiscoreStore::HiscoreStore(std::string path, FileSystem& fs, std::function<double()> now)
    : path_(std::move(path)), fs_(fs), now_(std::move(now)) {}

void HiscoreStore::Hiscore(THiscoreTable& table, bool save, HiscoreView& view) {
  if (save) this->save(table);
  load(table, view);
}

void HiscoreStore::load(THiscoreTable& table, HiscoreView& view) {
  std::unique_ptr<File> file;
  try {
    file = fs_.openExisting(path_);
  } catch (const HiscoreError&) {
    // Not an error: a file that cannot be opened means a first run.
    create(table, view);
    return;
  }
  for (auto& rec : table) {
    unsigned char buf[kEntrySize];
    const std::size_t got = file->read(buf, kEntrySize);
    // A short read leaves its bytes at the start of the entry and the old bytes after them.
    std::memcpy(&rec, buf, got);
    if (got != kEntrySize) throw HiscoreError(HiscoreError::kReadBeyondEnd);
  }
  view.showTable(table);
  file->close();
}

void HiscoreStore::create(THiscoreTable& table, HiscoreView& view) {
  TempWriter out(fs_, path_);
  const double stamp = now_();
  for (int rank = 1; rank <= kHiscoreEntries; ++rank) {
    const THiscoreRec rec = DefaultEntry(rank, stamp);
    out.write(rec);
    table[static_cast<std::size_t>(rank - 1)] = rec;
  }
  view.firstRun();
  view.showTable(table);
  out.commit();
}

void HiscoreStore::save(const THiscoreTable& table) {
  TempWriter out(fs_, path_);
  for (const auto& rec : table) out.write(rec);
  out.commit();
}

}  // namespace zaf
