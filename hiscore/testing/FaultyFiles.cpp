// The fault-injecting wrapper: every step counted, the armed one failed.
#include "FaultyFiles.h"

#include "HiscoreError.h"

namespace zaf {

const char* FileOpName(FileOp op) {
  switch (op) {
    case FileOp::Resolve: return "resolve";
    case FileOp::Lock: return "lock";
    case FileOp::Open: return "open";
    case FileOp::Read: return "read";
    case FileOp::CloseRead: return "close after reading";
    case FileOp::CreateTemp: return "create";
    case FileOp::Write: return "write";
    case FileOp::Truncate: return "truncate";
    case FileOp::Sync: return "sync";
    case FileOp::CloseNew: return "close of the new file";
    case FileOp::Replace: return "rename";
  }
  return "?";
}

// Counts each operation in the owning FaultyFiles before passing it to the wrapped file, so files
// opened through one FaultyFiles share its counts and its armed fault.
class FaultyFiles::Faulty final : public File {
 public:
  Faulty(FaultyFiles& fs, std::unique_ptr<File> file, FileOp close) : fs_(fs), file_(std::move(file)), close_(close) {}
  std::size_t read(void* data, std::size_t size) override {
    if (fs_.hit(FileOp::Read)) {
      if (!fs_.short_) fs_.fail();
      // A short read asks for half: 4096 becomes 2048, which a reading loop survives, but 1
      // becomes 0 and looks like the end of the file.
      size /= 2;
    }
    return file_->read(data, size);
  }
  std::size_t write(const void* data, std::size_t size) override {
    if (fs_.hit(FileOp::Write)) {
      if (!fs_.short_) fs_.fail();
      // Half the bytes do reach the file; WriteChunks and WriteInPlace see the smaller count and
      // throw kDiskFull.
      size /= 2;
    }
    return file_->write(data, size);
  }
  void truncate(std::uint64_t size) override {
    if (fs_.hit(FileOp::Truncate)) fs_.fail();
    file_->truncate(size);
  }
  void sync() override {
    if (fs_.hit(FileOp::Sync)) fs_.fail();
    file_->sync();
  }
  // The file is closed either way, as a close that reports an error has still let go of it.
  void close() override {
    file_->close();
    if (fs_.hit(close_)) fs_.fail();
  }

 private:
  FaultyFiles& fs_;
  std::unique_ptr<File> file_;
  FileOp close_;
};

// Counts restart here, so nth is relative to this call. shortCount matters to reads and writes
// alone; other operations throw code regardless.
void FaultyFiles::arm(FileOp op, int nth, int code, bool shortCount) {
  op_ = op;
  nth_ = nth;
  code_ = code;
  short_ = shortCount;
  calls_.clear();
  armed_ = true;
}

// Clears the counts too, so read calls() first.
void FaultyFiles::disarm() {
  armed_ = false;
  calls_.clear();
}

int FaultyFiles::calls(FileOp op) const {
  const auto it = calls_.find(op);
  return it == calls_.end() ? 0 : it->second;
}

// The increment comes first so that unarmed calls count as well. Equality makes the fault fire
// once: with nth 2, call 1 passes, call 2 fails and call 3 passes.
bool FaultyFiles::hit(FileOp op) { return ++calls_[op] == nth_ && armed_ && op == op_; }

void FaultyFiles::fail() { throw HiscoreError(code_); }

std::unique_ptr<File> FaultyFiles::openExisting(const std::string& path) {
  if (hit(FileOp::Open)) fail();
  // A file opened for writing in place also closes as CloseRead.
  return std::make_unique<Faulty>(*this, inner_.openExisting(path), FileOp::CloseRead);
}

std::unique_ptr<File> FaultyFiles::createTemp(const std::string& path, std::string& tempName) {
  if (hit(FileOp::CreateTemp)) fail();
  return std::make_unique<Faulty>(*this, inner_.createTemp(path, tempName), FileOp::CloseNew);
}

void FaultyFiles::replace(const std::string& from, const std::string& to) {
  if (hit(FileOp::Replace)) fail();
  inner_.replace(from, to);
}

std::string FaultyFiles::resolve(const std::string& path) {
  if (hit(FileOp::Resolve)) fail();
  return inner_.resolve(path);
}

std::unique_ptr<FileLock> FaultyFiles::lock(const std::string& path) {
  // With kNotFound armed, SaveShared takes this for a missing file.
  if (hit(FileOp::Lock)) fail();
  return inner_.lock(path);
}

bool FaultyFiles::placeNew(const std::string& from, const std::string& to) {
  // Shares the Replace count with replace(), and fails before the target is touched.
  if (hit(FileOp::Replace)) fail();
  return inner_.placeNew(from, to);
}

}  // namespace zaf
