// Any file system with one step made to fail: the nth call of a step throws a code, or a
// read or write comes up short, so that a test can break a load or save at every step.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "FileSystem.h"

namespace zaf {

// The steps that a fault can hit. The two closes are told apart: the new file of a save or
// first-run creation, and a file that openExisting opened (to read it, or to write it in
// place). Replace is either way of putting the new file in place: replace() or placeNew().
enum class FileOp { Resolve, Lock, Open, Read, CloseRead, CreateTemp, Write, Truncate, Sync, CloseNew, Replace };

inline constexpr FileOp kFileOps[] = {FileOp::Resolve, FileOp::Lock,     FileOp::Open,  FileOp::Read,
                                      FileOp::CloseRead, FileOp::CreateTemp, FileOp::Write, FileOp::Truncate,
                                      FileOp::Sync,    FileOp::CloseNew, FileOp::Replace};

// A short name for test output: "create", "close of the new file", ...
const char* FileOpName(FileOp op);

class FaultyFiles final : public FileSystem {
 public:
  explicit FaultyFiles(FileSystem& inner = SystemFileSystem()) : inner_(inner) {}

  // From now on the nth call of op fails once: it throws HiscoreError(code), or with
  // shortCount a read or write does half of what it was asked and throws nothing.
  void arm(FileOp op, int nth, int code, bool shortCount = false);
  void disarm();
  // How often op ran since the last arm() or disarm(): run once disarmed to learn the
  // steps of an operation, then fail each in turn.
  int calls(FileOp op) const;

  std::unique_ptr<File> openExisting(const std::string& path) override;
  void checkReplaceable(const std::string& path) override { inner_.checkReplaceable(path); }
  std::unique_ptr<File> createTemp(const std::string& path, std::string& tempName) override;
  void replace(const std::string& from, const std::string& to) override;
  void remove(const std::string& path) noexcept override { inner_.remove(path); }
  std::string resolve(const std::string& path) override;
  std::unique_ptr<FileLock> lock(const std::string& path) override;
  bool placeNew(const std::string& from, const std::string& to) override;

 private:
  class Faulty;
  // Counts the call; true when it is the armed one.
  bool hit(FileOp op);
  [[noreturn]] void fail();

  FileSystem& inner_;
  bool armed_ = false;
  FileOp op_ = FileOp::Read;
  int nth_ = 0;
  int code_ = 0;
  bool short_ = false;
  std::map<FileOp, int> calls_;
};

}  // namespace zaf
