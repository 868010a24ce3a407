// HISCORE.DAT on POSIX: errno mapped to the codes and texts of the file layer.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "FileSystem.h"
#include "HiscoreError.h"
#include "HiscoreRec.h"

namespace zaf {
namespace {

// How long a save waits for another copy's lock before it reports the file as busy.
constexpr auto kLockPatience = std::chrono::seconds(5);
// Links followed before a path counts as a loop, as the kernel does.
constexpr int kMaxLinks = 40;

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

// Opens path for reading and writing only when it is a regular file. A FIFO, socket or
// device is refused before it is opened, and O_NONBLOCK keeps the open from waiting on one
// that took its place since; the fstat of what was opened is the check that counts.
int openRegular(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw fromErrno(errno);
  if (!S_ISREG(st.st_mode)) throw HiscoreError(HiscoreError::kAccessDenied);
  const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw fromErrno(errno);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw HiscoreError(HiscoreError::kAccessDenied);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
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
  void truncate(std::uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw fromErrno(errno);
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

// flock on the table's own file; closing the descriptor lets the next copy in.
class PosixLock final : public FileLock {
 public:
  explicit PosixLock(int fd) : fd_(fd) {}
  ~PosixLock() override { ::close(fd_); }
  PosixLock(const PosixLock&) = delete;
  PosixLock& operator=(const PosixLock&) = delete;

 private:
  int fd_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> openExisting(const std::string& path) override {
    return std::make_unique<PosixFile>(openRegular(path));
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
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0) {
      // The replacement is the same file to everyone who could use the old one. Only root
      // may give a file away; anyone else gets "access denied" and the save writes in place.
      struct stat made {};
      const bool same = ::fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
      if ((!same && ::fchown(fd, old.st_uid, old.st_gid) != 0) || ::fchmod(fd, old.st_mode & 07777) != 0) {
        const int e = errno;
        ::close(fd);
        ::unlink(name.data());
        throw fromErrno(e);
      }
    } else {
      // mkostemp makes the file private; give it the mode an ordinary new file would get.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      ::fchmod(fd, 0666 & ~mask);
    }
    tempName.assign(name.data());
    return std::make_unique<PosixFile>(fd);
  }
  void replace(const std::string& from, const std::string& to) override {
    if (std::rename(from.c_str(), to.c_str()) != 0) throw fromErrno(errno);
  }
  void remove(const std::string& path) noexcept override { ::unlink(path.c_str()); }

  std::string resolve(const std::string& path) override {
    std::string at = path;
    for (int hops = 0; hops < kMaxLinks; ++hops) {
      struct stat st {};
      if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
      std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
      const ssize_t n = ::readlink(at.c_str(), target.data(), target.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return at;  // changed under us
      std::string next(target.data(), static_cast<std::size_t>(n));
      // A relative link is relative to the folder that holds it.
      if (next.front() != '/') {
        const auto slash = at.rfind('/');
        if (slash != std::string::npos) next = at.substr(0, slash + 1) + next;
      }
      at = std::move(next);
    }
    throw fromErrno(ELOOP);
  }

  std::unique_ptr<FileLock> lock(const std::string& path) override {
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
      const int fd = openRegular(path);
      while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EINTR) continue;
        // A file system without locks: save as if no other copy ran, as before locks.
        if (e == ENOLCK || e == EOPNOTSUPP || e == ENOSYS || e == EINVAL) return std::make_unique<PosixLock>(fd);
        if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
          ::close(fd);
          throw fromErrno(e);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // The copy before us may have put a new file in place while we waited: the lock
      // that counts is the one on the file that the name holds now.
      struct stat held {}, named {};
      if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
          held.st_ino == named.st_ino)
        return std::make_unique<PosixLock>(fd);
      ::close(fd);
    }
  }

  bool placeNew(const std::string& from, const std::string& to) override {
    // A hard link fails where the name is taken, which a rename would not.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
    const int e = errno;
    if (e == EEXIST) return false;
    if (e != EPERM && e != EOPNOTSUPP && e != ENOSYS && e != EMLINK) throw fromErrno(e);
    // A file system without hard links: look, then rename.
    struct stat st {};
    if (::lstat(to.c_str(), &st) == 0) return false;
    replace(from, to);
    return true;
  }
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
