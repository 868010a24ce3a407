// HISCORE.DAT on Win32: the system's error codes mapped to the codes and texts of the file layer.
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "FileSystem.h"
#include "HiscoreError.h"
#include "HiscoreRec.h"

namespace zaf {
namespace {

// How long a save waits for another copy's lock before it reports the file as busy.
constexpr auto kLockPatience = std::chrono::seconds(5);
// The table is opened as other programs may read and write it too. Everything else that
// the binding opens (the lock file, a look at the table) lets others do anything.
constexpr DWORD kShareTable = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Windows locks are mandatory: a lock on the bytes of the table would stop other copies'
// loads. The lock is taken on one byte far beyond any data instead.
constexpr DWORD kLockOffsetHigh = 0x40000000;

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

// A handle on a regular file only: a pipe, console or other device of that name is refused
// at once, before anything waits on it.
HANDLE openDisk(const std::string& path, DWORD access) {
  HANDLE h = ::CreateFileA(path.c_str(), access, kShareTable, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) raiseLast();
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    throw fromCode(ERROR_ACCESS_DENIED);
  }
  return h;
}

std::string fullPath(const std::string& path) {
  std::vector<char> buf(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetFullPathNameA(path.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    if (n == 0) return path;
    if (n < buf.size()) return std::string(buf.data(), n);
    buf.resize(n + 1);
  }
}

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
  void truncate(std::uint64_t size) override {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFilePointerEx(h_, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(h_)) raiseLast();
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

class Win32Lock final : public FileLock {
 public:
  explicit Win32Lock(HANDLE h) : h_(h) {}
  ~Win32Lock() override {
    OVERLAPPED at{};
    at.OffsetHigh = kLockOffsetHigh;
    ::UnlockFileEx(h_, 0, 1, 0, &at);
    ::CloseHandle(h_);
  }
  Win32Lock(const Win32Lock&) = delete;
  Win32Lock& operator=(const Win32Lock&) = delete;

 private:
  HANDLE h_;
};

class Win32FileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> openExisting(const std::string& path) override {
    return std::make_unique<Win32File>(openDisk(path, GENERIC_READ | GENERIC_WRITE));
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
  // The new file's attributes and security need no copying here: replace() uses
  // ReplaceFileA, which gives the replacement those of the file it replaces.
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
  // Windows replaces no file that a process holds open, and Wine's ReplaceFileA, which
  // does it anyway when the holder shares deletion, leaves a stray file in the folder.
  // So the table is replaced only while nobody has it open; otherwise "access denied"
  // sends the save to write in place, which works where the holder lets others write.
  void replace(const std::string& from, const std::string& to) override {
    // Wine's ReplaceFileA wants full paths.
    const std::string source = fullPath(from);
    const std::string target = fullPath(to);
    HANDLE alone = ::CreateFileA(target.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (alone == INVALID_HANDLE_VALUE) {
      const DWORD code = ::GetLastError();
      if (code == ERROR_FILE_NOT_FOUND) return moveOver(source, target);
      if (code == ERROR_SHARING_VIOLATION) throw fromCode(ERROR_ACCESS_DENIED);
      throw fromCode(code);
    }
    ::CloseHandle(alone);
    if (::ReplaceFileA(target.c_str(), source.c_str(), nullptr, 0, nullptr, nullptr)) return;
    switch (const DWORD code = ::GetLastError()) {
      case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
      case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
        // The old file is gone already; the new one only has to take its name.
        return moveOver(source, target);
      case ERROR_FILE_NOT_FOUND:
        return moveOver(source, target);
      case ERROR_UNABLE_TO_REMOVE_REPLACED:
      case ERROR_SHARING_VIOLATION:
      case ERROR_ACCESS_DENIED:
      case ERROR_SUCCESS:  // Wine's answer for a read-only target
        throw fromCode(ERROR_ACCESS_DENIED);
      default:
        throw fromCode(code);
    }
  }
  void remove(const std::string& path) noexcept override { ::DeleteFileA(path.c_str()); }

  // Windows links and, under Wine, the host's symbolic links: the handle knows the file's
  // final name. A name that cannot be turned back into this code page stays as it was.
  std::string resolve(const std::string& path) override {
    HANDLE h = ::CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return path;
    std::vector<wchar_t> wide(MAX_PATH);
    DWORD n = ::GetFinalPathNameByHandleW(h, wide.data(), static_cast<DWORD>(wide.size()), FILE_NAME_NORMALIZED);
    if (n >= wide.size()) {
      wide.resize(n + 1);
      n = ::GetFinalPathNameByHandleW(h, wide.data(), static_cast<DWORD>(wide.size()), FILE_NAME_NORMALIZED);
    }
    ::CloseHandle(h);
    if (n == 0 || n >= wide.size()) return path;
    std::wstring final(wide.data(), n);
    if (final.rfind(L"\\\\?\\UNC\\", 0) == 0) final = L"\\\\" + final.substr(8);
    else if (final.rfind(L"\\\\?\\", 0) == 0) final = final.substr(4);
    BOOL lossy = FALSE;
    const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, final.c_str(), static_cast<int>(final.size()),
                                           nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy) return path;
    std::string narrow(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, final.c_str(), static_cast<int>(final.size()), narrow.data(),
                          size, nullptr, &lossy);
    // The same file under the name it was given: keep that name, a relative one relative.
    if (::lstrcmpiA(narrow.c_str(), fullPath(path).c_str()) == 0) return path;
    return narrow;
  }

  // A lock file beside the table, so that no handle on the table itself stops a copy's
  // replacement of it (Windows refuses to replace a file that is open). Where the folder
  // takes no new file, the table's own file carries the lock; a save there writes in place.
  std::unique_ptr<FileLock> lock(const std::string& path) override {
    HANDLE h = ::CreateFileA((path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (h == INVALID_HANDLE_VALUE || ::GetFileType(h) != FILE_TYPE_DISK) {
      if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
      h = openDisk(path, GENERIC_READ);
    }
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
      OVERLAPPED at{};
      at.OffsetHigh = kLockOffsetHigh;
      if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
        return std::make_unique<Win32Lock>(h);
      const DWORD code = ::GetLastError();
      if (code != ERROR_LOCK_VIOLATION || std::chrono::steady_clock::now() >= deadline) {
        ::CloseHandle(h);
        throw fromCode(code);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  bool placeNew(const std::string& from, const std::string& to) override {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where the name is taken.
    if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD code = ::GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return false;
    throw fromCode(code);
  }

 private:
  static void moveOver(const std::string& from, const std::string& to) {
    if (!::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) raiseLast();
  }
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
