// HISCORE.DAT on POSIX: errno mapped to the codes and texts of the file layer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "FileSystem.h"
#include "HiscoreError.h"
#include "HiscoreRec.h"

namespace zaf {
namespace {

HiscoreError fromErrno(int e) {
  switch (e) {
    case ENOENT: return HiscoreError(HiscoreError::kNotFound);
    case ENOTDIR: case ENAMETOOLONG: case EINVAL: return HiscoreError(HiscoreError::kInvalidName);
    case EMFILE: case ENFILE: return HiscoreError(HiscoreError::kTooManyFiles);
    case EACCES: case EPERM: case EROFS: case EISDIR: return HiscoreError(HiscoreError::kAccessDenied);
    case ENOSPC: case EDQUOT: return HiscoreError(HiscoreError::kDiskFull);
    default: return HiscoreError(e, "I/O error " + std::to_string(e));
  }
}

class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  std::size_t read(void* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd_, static_cast<char*>(data) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw fromErrno(errno);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }
  std::size_t write(const void* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, static_cast<const char*>(data) + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw fromErrno(errno);
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }
  void sync() override {
    if (::fsync(fd_) != 0) throw fromErrno(errno);
  }
  void close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throw fromErrno(errno);
  }

 private:
  int fd_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> openExisting(const std::string& path) override {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw fromErrno(errno);
    return std::make_unique<PosixFile>(fd);
  }
  void checkReplaceable(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return;
      throw fromErrno(errno);
    }
    if (S_ISDIR(st.st_mode)) throw fromErrno(EISDIR);
    if (::access(path.c_str(), W_OK) != 0) throw fromErrno(errno);
  }
  std::unique_ptr<File> createTemp(const std::string& path, std::string& tempName) override {
    std::vector<char> name(path.begin(), path.end());
    for (char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw fromErrno(errno);
    // mkostemp makes the file private; give it the mode an ordinary new file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    tempName.assign(name.data());
    return std::make_unique<PosixFile>(fd);
  }
  void replace(const std::string& from, const std::string& to) override {
    if (std::rename(from.c_str(), to.c_str()) != 0) throw fromErrno(errno);
  }
  void remove(const std::string& path) noexcept override { ::unlink(path.c_str()); }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static PosixFileSystem fs;
  return fs;
}

double LocalStamp() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  ::localtime_r(&ts.tv_sec, &tm);
  const double seconds = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + static_cast<double>(ts.tv_nsec) / 1e9;
  return StampOf(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, seconds);
}

}  // namespace zaf
