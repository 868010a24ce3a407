// An in-memory file system behind the high-score file seam: files as bytes, symbolic links,
// names that are no regular file, a folder that may refuse new files, and a journal of the
// steps that name a file, so that a test can read the order of a save at a glance.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FileSystem.h"

namespace zaf {

// One process's view: a second lock on a locked file is a fault of the caller (the real
// one would wait for itself forever) and throws std::logic_error.
class MemoryFiles : public FileSystem {
 public:
  // Regular files by name.
  std::map<std::string, std::vector<unsigned char>> files;
  // Symbolic links: name -> the name it points to, which need not exist.
  std::map<std::string, std::string> links;
  // Names taken by something else than a regular file (a directory, a FIFO, a device).
  std::set<std::string> others;
  // false: the folder takes no new file, as one that the player may not write.
  bool folderWritable = true;
  // "lock X", "unlock X", "open X", "close X", "create X", "sync X", "truncate X",
  // "replace X Y", "place X Y" (or "place X Y: taken"), "remove X", in the order they ran.
  std::vector<std::string> journal;

  bool locked(const std::string& path) const { return locked_.count(path) != 0; }

  std::unique_ptr<File> openExisting(const std::string& path) override;
  void checkReplaceable(const std::string& path) override;
  std::unique_ptr<File> createTemp(const std::string& path, std::string& tempName) override;
  void replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) noexcept override;
  std::string resolve(const std::string& path) override;
  std::unique_ptr<FileLock> lock(const std::string& path) override;
  bool placeNew(const std::string& from, const std::string& to) override;

 private:
  class Open;
  class Held;
  // The name that path finally reaches through links.
  std::string follow(const std::string& path) const;
  bool taken(const std::string& path) const;

  std::set<std::string> locked_;
  int temps_ = 0;
};

}  // namespace zaf
