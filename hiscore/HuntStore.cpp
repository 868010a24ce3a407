// VADASZAT.DAT: the record of daily hunts read whole, and saved merged under the lock that
// the table's saves take too.
#include "HuntStore.h"

#include <limits>
#include <optional>
#include <utility>

#include "HiscoreError.h"

namespace zaf {
namespace {

// Marked for the message catalogue (N_ is a keyword of its extraction), translated where shown.
constexpr const char* N_(const char* text) { return text; }

// A record is a few kB at most; a longer file is none.
constexpr std::size_t kLongest = 64 * 1024;

HuntRecordRead ReadWhole(File& file) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const std::size_t got = file.read(buffer, sizeof buffer);
    if (got == 0) break;
    text.append(buffer, got);
    if (text.size() > kLongest) return {std::nullopt, "longer than any record", false};
  }
  return ReadHuntRecord(text);
}

}  // namespace

HuntRecordError::HuntRecordError(bool newer, std::string detail)
    : std::runtime_error(newer ? N_("A napi vadászatok fájlját (VADASZAT.DAT) a játék egy újabb változata írta, "
                                    "ezért ez a változat nem írja felül")
                               : N_("A napi vadászatok fájlja (VADASZAT.DAT) sérült, ezért a játék nem írja felül")),
      newer_(newer),
      detail_(std::move(detail)) {}

HuntStore::HuntStore(std::string path, FileSystem& fs) : path_(std::move(path)), fs_(fs) {}

HuntRecord HuntStore::load() {
  HuntRecord record;
  std::unique_ptr<File> file;
  try {
    file = fs_.openExisting(path_);
  } catch (const HiscoreError& e) {
    if (e.code() != HiscoreError::kNotFound) throw;
  }
  if (file) {
    HuntRecordRead read = ReadWhole(*file);
    file->close();
    if (!read.record) throw HuntRecordError(read.newer, read.error);
    record = std::move(*read.record);
  }
  for (const HuntResult& run : pending_) record.count(run, run.hunt);
  return record;
}

bool HuntStore::recordRun(HuntRecord& record, const HuntResult& run, std::int32_t today) {
  if (!record.count(run, today)) return false;
  // Counted in memory first: should the save fail, the run waits for the next one.
  pending_.push_back(run);
  bool counted = false;
  HuntRecord saved = save(
      [&](HuntRecord& onDisk) {
        bool changed = false;
        for (const HuntResult& waiting : pending_) {
          // Each was its day's hunt when it was played.
          counted = onDisk.count(waiting, waiting.hunt);
          changed = changed || counted;
        }
        return changed;
      },
      true);
  // Written, or counted by another copy first: either way no longer waiting.
  pending_.clear();
  record = std::move(saved);
  return counted;
}

void HuntStore::startOver(HuntRecord& record) {
  HuntRecord saved = save(
      [&](HuntRecord& fresh) {
        fresh = {};
        for (const HuntResult& waiting : pending_) fresh.count(waiting, waiting.hunt);
        return true;
      },
      false);
  pending_.clear();
  record = std::move(saved);
}

HuntRecord HuntStore::save(const std::function<bool(HuntRecord& onDisk)>& merge, bool readDisk) {
  HuntRecord onDisk;
  std::optional<HuntRecordError> refused;
  SaveShared(
      fs_, path_,
      [&](File& file) {
        if (!readDisk) return true;
        HuntRecordRead read = ReadWhole(file);
        if (!read.record) {
          refused.emplace(read.newer, read.error);
          return false;
        }
        onDisk = std::move(*read.record);
        return true;
      },
      [&](bool whole) -> std::optional<std::vector<unsigned char>> {
        // Thrown once the broken file is closed: it stays as it is.
        if (refused) throw *refused;
        if (!whole) onDisk = {};  // none there yet
        if (!merge(onDisk) && whole) return std::nullopt;
        const std::string text = WriteHuntRecord(onDisk);
        return std::vector<unsigned char>(text.begin(), text.end());
      },
      std::numeric_limits<std::size_t>::max(), progress_);
  return onDisk;
}

}  // namespace zaf
