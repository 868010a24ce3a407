// The browser's HISCORE.DAT: the 160 bytes as base64 in localStorage under "zafirella/<name>",
// saves merged under a Web Lock that every tab of the site takes.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "FileSystem.h"
#include "HiscoreError.h"
#include "PageClosing.h"

namespace {

// What a storage call answers besides a length: the name holds nothing, the browser refused
// the storage (disabled, or blocked for the site), or the storage is full.
constexpr int kMissing = -1;
constexpr int kRefused = -2;
constexpr int kFull = -3;

// clang-format off
// Up to cap bytes of the item decoded into data; its whole length, or kMissing / kRefused.
// A value that is not base64 reads as an empty file: the store then meets a short table.
EM_JS(int, zafStorageRead, (const char* key, unsigned char* data, int cap), {
  let text;
  try { text = localStorage.getItem(UTF8ToString(key)); } catch (e) { return -2; }
  if (text === null) return -1;
  let bytes;
  try { bytes = atob(text); } catch (e) { return 0; }
  for (let i = 0; i < bytes.length && i < cap; ++i) HEAPU8[data + i] = bytes.charCodeAt(i);
  return bytes.length;
});

// 0, kFull or kRefused.
EM_JS(int, zafStorageWrite, (const char* key, const unsigned char* data, int size), {
  let text = "";
  for (let i = 0; i < size; ++i) text += String.fromCharCode(HEAPU8[data + i]);
  try {
    localStorage.setItem(UTF8ToString(key), btoa(text));
    return 0;
  } catch (e) {
    return e && (e.name === "QuotaExceededError" || e.code === 22) ? -3 : -2;
  }
});

EM_JS(void, zafStorageRemove, (const char* key), {
  try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

// Whether the browser offers Web Locks (it does so only to a secure page).
EM_JS(int, zafLocksAvailable, (), {
  return typeof navigator.locks !== "undefined" ? 1 : 0;
});

// Waits for the Web Lock of that name and holds it until zafLockRelease(id); 0 when it was
// not granted within the time given (another tab stuck while holding it).
EM_ASYNC_JS(int, zafLockAcquire, (const char* name, int milliseconds), {
  const lockName = UTF8ToString(name);
  Module.zafLocks = Module.zafLocks || { next: 0, held: {} };
  const locks = Module.zafLocks;
  return await new Promise((granted) => {
    let answered = false;
    const answer = (id) => { if (!answered) { answered = true; granted(id); } };
    const timer = setTimeout(() => answer(0), milliseconds);
    navigator.locks.request(lockName, () => {
      // Granted after the time ran out: given back at once.
      if (answered) return undefined;
      clearTimeout(timer);
      return new Promise((release) => {
        const id = ++locks.next;
        locks.held[id] = release;
        answer(id);
      });
    }).catch(() => { clearTimeout(timer); answer(0); });
  });
});

EM_JS(void, zafLockRelease, (int id), {
  const locks = Module.zafLocks;
  const release = locks && locks.held[id];
  if (release) { delete locks.held[id]; release(); }
});

// The local date and time as days since 1899-12-30 00:00.
EM_JS(double, zafLocalStamp, (), {
  const now = new Date();
  const local = now.getTime() - now.getTimezoneOffset() * 60000;
  return local / 86400000 + 25569;
});
// clang-format on

constexpr int kLockWait = 5000;

// Set by zaf::PageClosing().
bool pageClosing = false;

void check(int answer) {
  if (answer == kRefused) throw zaf::HiscoreError(zaf::HiscoreError::kAccessDenied);
  if (answer == kFull) throw zaf::HiscoreError(zaf::HiscoreError::kDiskFull);
}

class LocalStorageFiles final : public zaf::FileSystem {
 public:
  std::unique_ptr<zaf::File> openExisting(const std::string& path) override {
    if (temps_.count(path)) return std::make_unique<Open>(*this, path, temps_[path]);
    std::vector<unsigned char> bytes(256);
    int size = zafStorageRead(key(path).c_str(), bytes.data(), static_cast<int>(bytes.size()));
    if (size > static_cast<int>(bytes.size())) {
      bytes.resize(static_cast<std::size_t>(size));
      size = zafStorageRead(key(path).c_str(), bytes.data(), size);
    }
    if (size == kMissing) throw zaf::HiscoreError(zaf::HiscoreError::kNotFound);
    check(size);
    bytes.resize(static_cast<std::size_t>(std::max(size, 0)));
    return std::make_unique<Open>(*this, path, std::move(bytes));
  }

  void checkReplaceable(const std::string&) override {}
  // Keys have no links.
  std::string resolve(const std::string& path) override { return path; }

  // A temporary file lives in the page's memory until it replaces its target: one
  // setItem publishes the whole table, so no tab ever reads half of one.
  std::unique_ptr<zaf::File> createTemp(const std::string& path, std::string& tempName) override {
    tempName = path + ".new" + std::to_string(++made_);
    temps_[tempName].clear();
    return std::make_unique<Open>(*this, tempName, std::vector<unsigned char>{});
  }

  void replace(const std::string& from, const std::string& to) override {
    const auto temp = temps_.find(from);
    if (temp == temps_.end()) throw zaf::HiscoreError(zaf::HiscoreError::kNotFound);
    check(zafStorageWrite(key(to).c_str(), temp->second.data(), static_cast<int>(temp->second.size())));
    temps_.erase(temp);
  }

  void remove(const std::string& path) noexcept override {
    if (temps_.erase(path)) return;
    zafStorageRemove(key(path).c_str());
  }

  std::unique_ptr<zaf::FileLock> lock(const std::string& path) override {
    // While the page closes nothing can be waited for: the save goes ahead unlocked rather
    // than lose the name being typed.
    if (pageClosing || !zafLocksAvailable()) return std::make_unique<zaf::FileLock>();
    const int id = zafLockAcquire(key(path).c_str(), kLockWait);
    if (id == 0) throw zaf::HiscoreError(zaf::HiscoreError::kAccessDenied);
    return std::make_unique<Held>(id);
  }

  bool placeNew(const std::string& from, const std::string& to) override {
    unsigned char probe = 0;
    const int there = zafStorageRead(key(to).c_str(), &probe, 1);
    if (there != kMissing) {
      check(there);
      return false;
    }
    replace(from, to);
    return true;
  }

 private:
  // An open file: its bytes in memory, written back by sync() (a temporary one into the
  // page's memory, the table itself into localStorage).
  class Open final : public zaf::File {
   public:
    Open(LocalStorageFiles& fs, std::string name, std::vector<unsigned char> bytes)
        : fs_(fs), name_(std::move(name)), bytes_(std::move(bytes)) {}
    std::size_t read(void* data, std::size_t size) override {
      const std::size_t n = std::min(size, bytes_.size() - std::min(pos_, bytes_.size()));
      if (n) std::memcpy(data, bytes_.data() + pos_, n);
      pos_ += n;
      return n;
    }
    std::size_t write(const void* data, std::size_t size) override {
      if (bytes_.size() < pos_ + size) bytes_.resize(pos_ + size);
      if (size) std::memcpy(bytes_.data() + pos_, data, size);
      pos_ += size;
      dirty_ = true;
      return size;
    }
    void truncate(std::uint64_t size) override {
      bytes_.resize(static_cast<std::size_t>(size));
      dirty_ = true;
    }
    void sync() override {
      if (!dirty_) return;
      if (const auto temp = fs_.temps_.find(name_); temp != fs_.temps_.end()) temp->second = bytes_;
      else check(zafStorageWrite(key(name_).c_str(), bytes_.data(), static_cast<int>(bytes_.size())));
      dirty_ = false;
    }
    void close() override { sync(); }

   private:
    LocalStorageFiles& fs_;
    std::string name_;
    std::vector<unsigned char> bytes_;
    std::size_t pos_ = 0;
    bool dirty_ = false;
  };

  class Held final : public zaf::FileLock {
   public:
    explicit Held(int id) : id_(id) {}
    ~Held() override { zafLockRelease(id_); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    int id_;
  };

  static std::string key(const std::string& path) { return "zafirella/" + path; }

  std::map<std::string, std::vector<unsigned char>> temps_;
  int made_ = 0;
};

}  // namespace

namespace zaf {

FileSystem& SystemFileSystem() {
  static LocalStorageFiles files;
  return files;
}

double LocalStamp() { return zafLocalStamp(); }

void PageClosing() { pageClosing = true; }

}  // namespace zaf
