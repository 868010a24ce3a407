// The locked, merged, atomic save that HISCORE.DAT and the hunt's record share.
#include "SharedFile.h"

#include <algorithm>

#include "HiscoreError.h"

namespace zaf {
namespace {

// A missing file that keeps reappearing while a save puts its own in place: give up after
// this many rounds rather than loop.
constexpr int kPlaceAttempts = 8;

void WriteChunks(File& file, std::span<const unsigned char> bytes, std::size_t chunk) {
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    const std::size_t n = std::min(chunk, bytes.size() - at);
    if (file.write(bytes.data() + at, n) != n) throw HiscoreError(HiscoreError::kDiskFull);
  }
}

void WriteInPlace(FileSystem& fs, const std::string& target, std::span<const unsigned char> bytes,
                  SaveProgress& progress) {
  auto file = fs.openExisting(target);
  progress.begun = true;
  // One write of the whole: a failure part-way would leave a file that is neither the old
  // one nor the new one (in HISCORE.DAT, entries that moved down at neither place).
  if (file->write(bytes.data(), bytes.size()) != bytes.size()) throw HiscoreError(HiscoreError::kDiskFull);
  file->truncate(bytes.size());
  file->sync();
  progress.written = true;
  file->close();
}

}  // namespace

TempWriter::TempWriter(FileSystem& fs, const std::string& target) : fs_(fs) { file_ = fs_.createTemp(target, temp_); }

TempWriter::~TempWriter() {
  if (file_) {
    try {
      file_->close();
    } catch (const HiscoreError&) {
    }
  }
  if (!placed_) fs_.remove(temp_);
}

void TempWriter::finish() {
  file_->sync();
  auto file = std::move(file_);
  file->close();
}

void TempWriter::replace(const std::string& target) {
  fs_.replace(temp_, target);
  placed_ = true;
}

bool TempWriter::placeNew(const std::string& target) {
  placed_ = fs_.placeNew(temp_, target);
  return placed_;
}

void ReplaceContents(FileSystem& fs, const std::string& target, std::span<const unsigned char> bytes,
                     std::size_t chunk, SaveProgress& progress) {
  fs.checkReplaceable(target);
  std::optional<TempWriter> temp;
  try {
    temp.emplace(fs, target);
  } catch (const HiscoreError& e) {
    // No new file in this folder, or not one with the old file's owner and rights.
    if (e.code() != HiscoreError::kAccessDenied) throw;
  }
  if (temp) {
    WriteChunks(temp->file(), bytes, chunk);
    temp->finish();
    try {
      temp->replace(target);
      progress.written = true;
      return;
    } catch (const HiscoreError& e) {
      // The old file may not be replaced now, but it may still be written where it is.
      if (e.code() != HiscoreError::kAccessDenied) throw;
    }
    temp.reset();
  }
  WriteInPlace(fs, target, bytes, progress);
}

void SaveShared(FileSystem& fs, const std::string& path, const std::function<bool(File&)>& read,
                const MergeBytes& merge, std::size_t chunk, SaveProgress& progress) {
  progress = {};
  const std::string target = fs.resolve(path);
  for (int attempt = 1;; ++attempt) {
    std::unique_ptr<FileLock> lock;
    std::unique_ptr<File> file;
    try {
      lock = fs.lock(target);
      file = fs.openExisting(target);
    } catch (const HiscoreError& e) {
      if (e.code() != HiscoreError::kNotFound) throw;
    }
    if (file) {
      const bool whole = read(*file);
      file->close();
      if (const auto out = merge(whole)) ReplaceContents(fs, target, *out, chunk, progress);
      return;
    }
    const auto out = merge(false);
    if (!out) return;
    TempWriter temp(fs, target);
    WriteChunks(temp.file(), *out, chunk);
    temp.finish();
    if ((progress.written = temp.placeNew(target))) return;
    // Another copy made the file meanwhile: merge with what it wrote.
    if (attempt == kPlaceAttempts) throw HiscoreError(HiscoreError::kAccessDenied);
  }
}

}  // namespace zaf
