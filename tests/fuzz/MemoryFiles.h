// An in-memory file system behind the high-score file seam: one file's bytes, read and
// written through the same calls as the real one.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileSystem.h"
#include "HiscoreError.h"

namespace zaf {

// Keeps each file as a byte vector in a map keyed by path, so a test can plant input and inspect
// results directly. Opened files hold no copy: they read and write the map's own vector, each from
// its own position. Bytes written to a file from createTemp reach their final name through
// replace, which then drops the temporary entry.
class MemoryFiles : public FileSystem {
 public:
  std::map<std::string, std::vector<unsigned char>> files;

  std::unique_ptr<File> openExisting(const std::string& path) override {
    auto it = files.find(path);
    if (it == files.end()) throw HiscoreError(HiscoreError::kNotFound);
    return std::make_unique<Open>(it->second);
  }
  void checkReplaceable(const std::string&) override {}
  std::unique_ptr<File> createTemp(const std::string& path, std::string& name) override {
    name = path + ".tmp";
    auto& bytes = files[name];
    // A leftover entry of the same name must not show through a shorter write.
    bytes.clear();
    return std::make_unique<Open>(bytes);
  }
  void replace(const std::string& from, const std::string& to) override {
    files[to] = files[from];
    files.erase(from);
  }
  void remove(const std::string& path) noexcept override { files.erase(path); }

 private:
  struct Open : File {
    explicit Open(std::vector<unsigned char>& b) : bytes(b) {}
    std::size_t read(void* data, std::size_t size) override {
      // The inner min keeps the subtraction from wrapping if the vector has shrunk below pos. With
      // 10 bytes, pos 8 and size 4, n is 2; at the end it is 0.
      const std::size_t n = std::min(size, bytes.size() - std::min(pos, bytes.size()));
      if (n) std::memcpy(data, bytes.data() + pos, n);
      pos += n;
      return n;
    }
    std::size_t write(const void* data, std::size_t size) override {
      const auto* p = static_cast<const unsigned char*>(data);
      if (bytes.size() < pos + size) bytes.resize(pos + size);
      std::memcpy(bytes.data() + pos, p, size);
      pos += size;
      return size;
    }
    void sync() override {}
    void close() override {}
    // Stays valid while other map entries come and go, but not once its own entry is erased.
    std::vector<unsigned char>& bytes;
    std::size_t pos = 0;
  };
};

}  // namespace zaf
