// The seam between the high-score table and the operating system's files, so that tests
// can make any single step fail. Every failure throws HiscoreError with the mapped code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zaf {

class File {
 public:
  virtual ~File() = default;
  // Bytes actually read or written; fewer than asked is not an error here.
  virtual std::size_t read(void* data, std::size_t size) = 0;
  virtual std::size_t write(const void* data, std::size_t size) = 0;
  // Cuts the file to size bytes: the end of a table rewritten in place over a longer file.
  virtual void truncate(std::uint64_t size) = 0;
  // Flushes to the medium, so that a rename cannot publish a half-written file.
  virtual void sync() = 0;
  virtual void close() = 0;
};

// Held while one process reads, merges and writes the table; released when destroyed.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing regular file for reading and writing, shared with other processes.
  // Fails at once with "File not found" (2) only when path does not exist, and with
  // "File access denied" (5) when it names something else than a regular file (a
  // directory, a FIFO, a device), never waiting for such a thing to answer.
  virtual std::unique_ptr<File> openExisting(const std::string& path) = 0;
  // Fails with "File access denied" when path exists but may not be replaced
  // (a directory, a read-only file): a rename would otherwise go over it.
  virtual void checkReplaceable(const std::string& path) = 0;
  // Creates a new, empty file beside path and returns it with its name. When path exists,
  // what replaces it keeps its permissions, owner and group (given to the new file here,
  // or carried over by replace()); when the folder takes no new file or those cannot be
  // given, fails with "File access denied" and leaves nothing behind.
  virtual std::unique_ptr<File> createTemp(const std::string& path, std::string& tempName) = 0;
  // Puts from in the place of the existing to in one step. "File access denied" means that
  // to may not be replaced now (the folder, or another process holding it open) while it
  // may still be writable where it is.
  virtual void replace(const std::string& from, const std::string& to) = 0;
  virtual void remove(const std::string& path) noexcept = 0;
  // The file that path finally names, its symbolic links followed, so that a save can write
  // the table there instead of replacing the link. A missing path names itself.
  virtual std::string resolve(const std::string& path) = 0;
  // Waits for the lock that every copy of the game takes on path before it reads the table
  // for a save, and holds it until the result is destroyed. Where the lock lives on the
  // file itself, a missing file fails with "File not found" (a new file is then put in
  // place only where none has appeared: placeNew). Gives up with the system's error after
  // a few seconds rather than hang the game behind a stuck holder.
  virtual std::unique_ptr<FileLock> lock(const std::string& path) = 0;
  // Puts from at to only when nothing is there yet; false, with from left as it was, when
  // another process has made to meanwhile.
  virtual bool placeNew(const std::string& from, const std::string& to) = 0;
};

// The operating system's files: POSIX or Win32, chosen by the build.
FileSystem& SystemFileSystem();

// The current local date and time as days since 1899-12-30 00:00.
double LocalStamp();

}  // namespace zaf
