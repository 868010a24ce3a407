// Saving a small file that copies of the game share (HISCORE.DAT, the hunt's record): under
// the lock every copy takes, the file as it is on disk now is read and merged with what this
// copy adds, and the result replaces it without ever leaving half a file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FileSystem.h"

namespace zaf {

// A file written under a temporary name beside its target: removed again unless it was put
// in the target's place.
class TempWriter {
 public:
  TempWriter(FileSystem& fs, const std::string& target);
  ~TempWriter();
  TempWriter(const TempWriter&) = delete;
  TempWriter& operator=(const TempWriter&) = delete;

  File& file() { return *file_; }
  // Flushed and closed; only the rename is left.
  void finish();
  // After finish().
  void replace(const std::string& target);
  bool placeNew(const std::string& target);

 private:
  FileSystem& fs_;
  std::string temp_;
  std::unique_ptr<File> file_;
  bool placed_ = false;
};

// How far a save came before it failed.
struct SaveProgress {
  bool begun = false;    // it began to write over the file in place: the new contents may be there
  bool written = false;  // the new contents are on disk
};

// bytes in the place of the existing file target: written `chunk` bytes at a time into a
// temporary file beside it, which gets the old file's permissions, owner and group and then
// replaces it. Where that cannot be done (a folder that takes no new file, an owner that
// cannot be given, another process holding the file open on Windows) they are written over
// the file in place in one write, and the file is cut to their size.
void ReplaceContents(FileSystem& fs, const std::string& target, std::span<const unsigned char> bytes,
                     std::size_t chunk, SaveProgress& progress);

// What a save writes, given whether the file on disk was there and read whole: nothing to
// leave the file as it is.
using MergeBytes = std::function<std::optional<std::vector<unsigned char>>(bool whole)>;

// A save of the file path finally names (its links followed): under the lock, read(file)
// reads the file as it is now and says whether it was whole (not called when there is none;
// it may throw to refuse a file that must not be written over), the file is closed, and
// merge's bytes replace it (ReplaceContents). A missing file gets merge(false)'s bytes put
// in place only where no other copy has made the file meanwhile; otherwise the save starts
// over with what that copy wrote.
void SaveShared(FileSystem& fs, const std::string& path, const std::function<bool(File&)>& read,
                const MergeBytes& merge, std::size_t chunk, SaveProgress& progress);

}  // namespace zaf
