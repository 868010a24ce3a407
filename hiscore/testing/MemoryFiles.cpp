// The in-memory files: the bindings' rules (what counts as missing, what is refused, what a
// rename does to a link) without a disk.
#include "MemoryFiles.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "HiscoreError.h"

namespace zaf {

// A handle finds its bytes by name at every call, so that a file removed under it fails
// loudly instead of pointing at freed memory.
class MemoryFiles::Open final : public File {
 public:
  Open(MemoryFiles& fs, std::string name) : fs_(fs), name_(std::move(name)) {}
  std::size_t read(void* data, std::size_t size) override {
    const auto& bytes = fs_.files.at(name_);
    // The inner min keeps the subtraction from wrapping when truncate() has left pos_ past the
    // end: with 100 bytes and pos_ at 160 it gives 100 - 100 = 0, so the read returns 0 as at the
    // end of a file.
    const std::size_t n = std::min(size, bytes.size() - std::min(pos_, bytes.size()));
    if (n) std::memcpy(data, bytes.data() + pos_, n);
    pos_ += n;
    return n;
  }
  std::size_t write(const void* data, std::size_t size) override {
    auto& bytes = fs_.files.at(name_);
    // Grows but never shrinks: 160 bytes written at 0 over a 200-byte file leave the last 40 in
    // place until truncate() cuts them.
    if (bytes.size() < pos_ + size) bytes.resize(pos_ + size);
    if (size) std::memcpy(bytes.data() + pos_, data, size);
    pos_ += size;
    return size;
  }
  void truncate(std::uint64_t size) override {
    // pos_ stays where it was, so a later write beyond the new end fills the gap with zeros.
    fs_.files.at(name_).resize(static_cast<std::size_t>(size));
    fs_.journal.push_back("truncate " + name_);
  }
  void sync() override { fs_.journal.push_back("sync " + name_); }
  void close() override { fs_.journal.push_back("close " + name_); }

 private:
  MemoryFiles& fs_;
  std::string name_;
  std::size_t pos_ = 0;
};

// The lock lasts as long as this object. Its destructor uses fs_, so the MemoryFiles must outlive
// it.
class MemoryFiles::Held final : public FileLock {
 public:
  Held(MemoryFiles& fs, std::string name) : fs_(fs), name_(std::move(name)) {
    fs_.locked_.insert(name_);
    fs_.journal.push_back("lock " + name_);
  }
  ~Held() override {
    fs_.locked_.erase(name_);
    fs_.journal.push_back("unlock " + name_);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

 private:
  MemoryFiles& fs_;
  std::string name_;
};

std::string MemoryFiles::follow(const std::string& path) const {
  std::string at = path;
  // The limit ends a circle such as a -> b -> a. A chain of 39 links still resolves, since the
  // 40th lookup finds no link; 40 links throw.
  for (int hops = 0; hops < 40; ++hops) {
    const auto link = links.find(at);
    if (link == links.end()) return at;
    at = link->second;
  }
  throw HiscoreError(40, "I/O error 40");  // too many levels of links
}

// Looks at the name itself without follow(), so a link counts as taken even when its target is
// missing.
bool MemoryFiles::taken(const std::string& path) const {
  return files.count(path) || links.count(path) || others.count(path);
}

std::unique_ptr<File> MemoryFiles::openExisting(const std::string& path) {
  const std::string name = follow(path);
  if (others.count(name)) throw HiscoreError(HiscoreError::kAccessDenied);
  if (!files.count(name)) throw HiscoreError(HiscoreError::kNotFound);
  // The journal gets the name behind the links, not the path asked for.
  journal.push_back("open " + name);
  return std::make_unique<Open>(*this, name);
}

void MemoryFiles::checkReplaceable(const std::string& path) {
  if (others.count(follow(path))) throw HiscoreError(HiscoreError::kAccessDenied);
}

std::unique_ptr<File> MemoryFiles::createTemp(const std::string& path, std::string& tempName) {
  if (!folderWritable) throw HiscoreError(HiscoreError::kAccessDenied);
  // The counter never goes back, so a name is not handed out twice even after its file was
  // removed: ".tmp1", then ".tmp2".
  tempName = path + ".tmp" + std::to_string(++temps_);
  files[tempName].clear();
  journal.push_back("create " + tempName);
  return std::make_unique<Open>(*this, tempName);
}

void MemoryFiles::replace(const std::string& from, const std::string& to) {
  // Both checks run before any change, so a refused call leaves the two names and a link at the
  // target as they were.
  if (!folderWritable || others.count(to)) throw HiscoreError(HiscoreError::kAccessDenied);
  if (!files.count(from)) throw HiscoreError(HiscoreError::kNotFound);
  // A rename replaces the name: a link there becomes the plain file.
  links.erase(to);
  files[to] = std::move(files.at(from));
  files.erase(from);
  journal.push_back("replace " + from + " " + to);
}

void MemoryFiles::remove(const std::string& path) noexcept {
  files.erase(path);
  // Journaled even when there was no such file; a link of that name stays.
  journal.push_back("remove " + path);
}

std::string MemoryFiles::resolve(const std::string& path) { return follow(path); }

std::unique_ptr<FileLock> MemoryFiles::lock(const std::string& path) {
  const std::string name = follow(path);
  if (others.count(name)) throw HiscoreError(HiscoreError::kAccessDenied);
  if (!files.count(name)) throw HiscoreError(HiscoreError::kNotFound);
  // Locks are kept by followed name, so two paths that lead to one file count as the same lock.
  if (locked(name)) throw std::logic_error("the lock of " + name + " taken twice");
  return std::make_unique<Held>(*this, name);
}

bool MemoryFiles::placeNew(const std::string& from, const std::string& to) {
  if (!folderWritable) throw HiscoreError(HiscoreError::kAccessDenied);
  if (!files.count(from)) throw HiscoreError(HiscoreError::kNotFound);
  // Here the source file stays under its own name, and removing it is left to the caller.
  if (taken(to)) {
    journal.push_back("place " + from + " " + to + ": taken");
    return false;
  }
  files[to] = std::move(files.at(from));
  files.erase(from);
  journal.push_back("place " + from + " " + to);
  return true;
}

}  // namespace zaf
