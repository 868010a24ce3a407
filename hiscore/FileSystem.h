// The seam between the high-score table and the operating system's files, so that tests
// can make any single step fail. Every failure throws HiscoreError with the mapped code.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zaf {

class File {
 public:
  virtual ~File() = default;
  // Bytes actually read or written; fewer than asked is not an error here.
  virtual std::size_t read(void* data, std::size_t size) = 0;
  virtual std::size_t write(const void* data, std::size_t size) = 0;
  // Flushes to the medium, so that a rename cannot publish a half-written file.
  virtual void sync() = 0;
  virtual void close() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Opens an existing file for reading and writing, shared with other processes.
  virtual std::unique_ptr<File> openExisting(const std::string& path) = 0;
  // Fails with "File access denied" when path exists but may not be replaced
  // (a directory, a read-only file): a rename would otherwise go over it.
  virtual void checkReplaceable(const std::string& path) = 0;
  // Creates a new, empty file beside path and returns it with its name.
  virtual std::unique_ptr<File> createTemp(const std::string& path, std::string& tempName) = 0;
  // Puts from in the place of to in one step.
  virtual void replace(const std::string& from, const std::string& to) = 0;
  virtual void remove(const std::string& path) noexcept = 0;
};

// The operating system's files: POSIX or Win32, chosen by the build.
FileSystem& SystemFileSystem();

// The current local date and time as days since 1899-12-30 00:00.
double LocalStamp();

}  // namespace zaf
