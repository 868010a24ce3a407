// HISCORE.DAT on Win32: the system's error codes mapped to the codes and texts of the file layer.
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "FileSystem.h"
#include "HiscoreError.h"
#include "HiscoreRec.h"

namespace zaf {
namespace {

HiscoreError fromCode(DWORD code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return HiscoreError(HiscoreError::kNotFound);
    case ERROR_PATH_NOT_FOUND: return HiscoreError(HiscoreError::kInvalidName);
    case ERROR_TOO_MANY_OPEN_FILES: return HiscoreError(HiscoreError::kTooManyFiles);
    case ERROR_ACCESS_DENIED: return HiscoreError(HiscoreError::kAccessDenied);
    case ERROR_HANDLE_DISK_FULL: case ERROR_DISK_FULL: return HiscoreError(HiscoreError::kDiskFull);
    default: return HiscoreError(static_cast<int>(code), "I/O error " + std::to_string(code));
  }
}

[[noreturn]] void raiseLast() { throw fromCode(::GetLastError()); }

class Win32File final : public File {
 public:
  explicit Win32File(HANDLE h) : h_(h) {}
  ~Win32File() override {
    if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
  }
  std::size_t read(void* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD n = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      if (!::ReadFile(h_, static_cast<char*>(data) + done, want, &n, nullptr)) raiseLast();
      if (n == 0) break;
      done += n;
    }
    return done;
  }
  std::size_t write(const void* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD n = 0;
      const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
      if (!::WriteFile(h_, static_cast<const char*>(data) + done, want, &n, nullptr)) raiseLast();
      if (n == 0) break;
      done += n;
    }
    return done;
  }
  void sync() override {
    if (!::FlushFileBuffers(h_)) raiseLast();
  }
  void close() override {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(h)) raiseLast();
  }

 private:
  HANDLE h_;
};

class Win32FileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> openExisting(const std::string& path) override {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) raiseLast();
    return std::make_unique<Win32File>(h);
  }
  void checkReplaceable(const std::string& path) override {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return;
      throw fromCode(code);
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) throw fromCode(ERROR_ACCESS_DENIED);
  }
  std::unique_ptr<File> createTemp(const std::string& path, std::string& tempName) override {
    // A new name beside path; CREATE_NEW fails rather than take over a file that exists.
    static unsigned counter = 0;
    const unsigned seed = static_cast<unsigned>(::GetCurrentProcessId()) * 2654435761u ^ ::GetTickCount();
    for (int attempt = 0; attempt < 1000; ++attempt) {
      char suffix[16];
      std::snprintf(suffix, sizeof suffix, ".%06X", (seed + counter++) & 0xFFFFFFu);
      const std::string name = path + suffix;
      HANDLE h = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
      if (h != INVALID_HANDLE_VALUE) {
        tempName = name;
        return std::make_unique<Win32File>(h);
      }
      if (::GetLastError() != ERROR_FILE_EXISTS) raiseLast();
    }
    throw fromCode(ERROR_FILE_EXISTS);
  }
  void replace(const std::string& from, const std::string& to) override {
    if (!::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) raiseLast();
  }
  void remove(const std::string& path) noexcept override { ::DeleteFileA(path.c_str()); }
};

}  // namespace

FileSystem& SystemFileSystem() {
  static Win32FileSystem fs;
  return fs;
}

double LocalStamp() {
  SYSTEMTIME t{};
  ::GetLocalTime(&t);
  const double seconds = t.wHour * 3600.0 + t.wMinute * 60.0 + t.wSecond + t.wMilliseconds / 1000.0;
  return StampOf(t.wYear, t.wMonth, t.wDay, seconds);
}

}  // namespace zaf
