// Fuzz target: the icon save and restore against the simulated shell, with the input choosing
// the registry values, the list view's items, the shell's bitness and windows, the style and
// a failing call. Aborts when the routines touch memory outside the shell buffer, leave the buffer,
// the process or a key open, lose the list view's style, or move an icon that no 8-byte
// REG_BINARY value names.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "IconPositions.h"
#include "LittleEndian.h"
#include "SimOs.h"

namespace {

using namespace zaf::desktop;
using Call = SimOs::Call;

[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "icon_restore: %s\n", what);
  std::abort();
}

void require(bool holds, const char* what) {
  if (!holds) violated(what);
}

// Reads the input front to back; past its end every read gives zeros.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Low part first; one read per statement, so every compiler reads in the same order.
  std::uint16_t u16() {
    const std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
  std::uint32_t u32() {
    const std::uint16_t low = u16();
    return low | (static_cast<std::uint32_t>(u16()) << 16);
  }
  std::string bytes(std::size_t count) {
    std::string text;
    while (count-- > 0 && at_ < size_) text.push_back(static_cast<char>(data_[at_++]));
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The simulation's own comparison: ASCII letters without regard to case.
std::string lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string upToZero(const std::string& text) { return text.substr(0, std::strlen(text.c_str())); }

std::int32_t i32(const std::vector<std::uint8_t>& data, std::size_t at) { return getI32LE(data.data() + at); }

struct Injection {
  Call call = Call::OpenProcess;
  int nth = 0;  // 0: nothing fails
  std::uint32_t code = 0;
};

// Passes every call to the simulation and watches the ones the properties are about: each
// read and write must lie inside the committed buffer, and no icon may move while the list
// view arranges its icons itself.
class Watched final : public Os {
 public:
  explicit Watched(SimOs& sim) : sim_(sim) {}
  std::map<Call, int> counts;

  Hwnd FindWindowA(const char* c, const char* t) override { return sim_.FindWindowA(c, t); }
  Hwnd FindWindowExA(Hwnd p, Hwnd a, const char* c, const char* t) override { return sim_.FindWindowExA(p, a, c, t); }
  std::uint32_t GetWindowThreadProcessId(Hwnd w) override { return sim_.GetWindowThreadProcessId(w); }
  std::int32_t GetWindowLongA(Hwnd w, int i) override { return sim_.GetWindowLongA(w, i); }
  std::int32_t SetWindowLongA(Hwnd w, int i, std::int32_t v) override { return sim_.SetWindowLongA(w, i, v); }
  std::intptr_t SendMessageA(Hwnd w, std::uint32_t msg, std::uintptr_t wp, std::intptr_t lp) override {
    if (msg == kLvmSetItemPosition) require((sim_.style & kLvsAutoArrange) == 0, "an icon moved under auto-arrange");
    return sim_.SendMessageA(w, msg, wp, lp);
  }
  Handle OpenProcess(std::uint32_t a, bool i, std::uint32_t id) override {
    ++counts[Call::OpenProcess];
    return sim_.OpenProcess(a, i, id);
  }
  bool IsWow64Process(Handle p, bool& w) override {
    ++counts[Call::IsWow64Process];
    return sim_.IsWow64Process(p, w);
  }
  Address VirtualAllocEx(Handle p, Address a, std::size_t s, std::uint32_t t, std::uint32_t pr) override {
    ++counts[Call::VirtualAllocEx];
    const Address base = sim_.VirtualAllocEx(p, a, s, t, pr);
    // A buffer whose release failed is lost to the program; only the newest one counts.
    if (base != 0) {
      buffer_ = base;
      bufferSize_ = s;
    }
    return base;
  }
  bool VirtualFreeEx(Handle p, Address a, std::size_t s, std::uint32_t t) override {
    ++counts[Call::VirtualFreeEx];
    const bool freed = sim_.VirtualFreeEx(p, a, s, t);
    if (freed) buffer_ = 0;
    return freed;
  }
  bool WriteProcessMemory(Handle p, Address t, const void* s, std::size_t n, std::size_t* w) override {
    ++counts[Call::WriteProcessMemory];
    inside(t, n, "a write outside the shell buffer");
    return sim_.WriteProcessMemory(p, t, s, n, w);
  }
  bool ReadProcessMemory(Handle p, Address s, void* t, std::size_t n, std::size_t* r) override {
    ++counts[Call::ReadProcessMemory];
    inside(s, n, "a read outside the shell buffer");
    return sim_.ReadProcessMemory(p, s, t, n, r);
  }
  bool CloseHandle(Handle h) override { return sim_.CloseHandle(h); }
  std::uint32_t GetLastError() override { return sim_.GetLastError(); }
  std::string FormatMessageA(std::uint32_t c) override { return sim_.FormatMessageA(c); }
  long RegDeleteKeyA(Hkey k, const char* s) override {
    ++counts[Call::RegDeleteKeyA];
    return sim_.RegDeleteKeyA(k, s);
  }
  long RegCreateKeyExA(Hkey k, const char* s, std::uint32_t o, std::uint32_t d, Hkey& r) override {
    ++counts[Call::RegCreateKeyExA];
    return sim_.RegCreateKeyExA(k, s, o, d, r);
  }
  long RegSetValueExA(Hkey k, const char* n, std::uint32_t t, const std::uint8_t* d, std::uint32_t s) override {
    return sim_.RegSetValueExA(k, n, t, d, s);
  }
  long RegOpenKeyExA(Hkey k, const char* s, std::uint32_t o, std::uint32_t d, Hkey& r) override {
    ++counts[Call::RegOpenKeyExA];
    return sim_.RegOpenKeyExA(k, s, o, d, r);
  }
  long RegEnumValueA(Hkey k, std::uint32_t i, char* n, std::uint32_t& ns, std::uint32_t& t, std::uint8_t* d,
                     std::uint32_t& ds) override {
    ++counts[Call::RegEnumValueA];
    return sim_.RegEnumValueA(k, i, n, ns, t, d, ds);
  }
  long RegCloseKey(Hkey k) override { return sim_.RegCloseKey(k); }
  long ChangeDisplaySettingsA(const std::uint8_t* m, std::uint32_t f) override {
    return sim_.ChangeDisplaySettingsA(m, f);
  }
  int GetSystemMetrics(int i) override { return sim_.GetSystemMetrics(i); }
  int GetDeviceCaps(int i) override { return sim_.GetDeviceCaps(i); }
  bool GetVersionExA(std::uint32_t& p) override { return sim_.GetVersionExA(p); }

 private:
  void inside(Address at, std::size_t size, const char* what) const {
    require(buffer_ != 0 && at >= buffer_ && size <= bufferSize_ && at - buffer_ <= bufferSize_ - size, what);
  }

  SimOs& sim_;
  Address buffer_ = 0;
  std::size_t bufferSize_ = 0;
};

// The calls whose failure ends the work with an error; the others are passed over.
bool raises(Call call) {
  switch (call) {
    case Call::OpenProcess:
    case Call::IsWow64Process:
    case Call::VirtualAllocEx:
    case Call::VirtualFreeEx:
    case Call::WriteProcessMemory:
    case Call::ReadProcessMemory:
      return true;
    default:
      return false;
  }
}

// One save or restore: it raises exactly when a call that raises has failed in it, with that
// call's code, and leaves no process handle and no key open. The buffer stays committed
// only when its release is what failed.
template <typename Work>
bool run(SimOs& sim, Watched& os, const Injection& failure, Work work) {
  const int before = os.counts[failure.call];
  const std::size_t buffers = sim.committedBuffers();
  std::optional<std::string> error;
  try {
    work();
  } catch (const SystemError& e) {
    error = e.what();
  }
  const bool failed = failure.nth > before && failure.nth <= os.counts[failure.call];
  require(error.has_value() == (failed && raises(failure.call)), "an error without a failed call, or none with one");
  if (error) {
    const std::string expected = failure.code == 0 ? std::string("A call to an OS function failed")
                                                   : "System Error.  Code: " + std::to_string(failure.code) + ".";
    require(error->compare(0, expected.size(), expected) == 0, "the error does not carry the failed call's code");
  }
  require(sim.openProcessHandles() == 0, "the shell's process left open");
  require(sim.openKeys() == 0, "a registry key left open");
  require(sim.committedBuffers() == buffers + (failed && failure.call == Call::VirtualFreeEx ? 1u : 0u),
          "the shell buffer left committed");
  return failed;
}

struct Place {
  std::int32_t x, y;
  bool operator==(const Place&) const = default;
};

using Values = std::vector<SimOs::Value>;

// Where each item stands after a restore that reads values, as far as enumeration goes:
// the first item whose whole caption matches a fitting value's name gets the low words of
// its coordinates. An item that several values name has several places.
std::vector<std::vector<Place>> restoreTargets(const SimOs& sim, const Values& values) {
  std::vector<std::vector<Place>> targets(sim.items.size());
  for (const auto& value : values) {
    if (value.name.size() + 1 > kValueNameRoom || value.data.size() != 8 || value.type != kRegBinary) continue;
    const std::string wanted = lower(upToZero(value.name));
    for (std::size_t i = 0; i < sim.items.size(); ++i) {
      if (lower(sim.items[i].caption) == wanted) {
        targets[i].push_back({static_cast<std::int16_t>(i32(value.data, 0) & 0xFFFF),
                              static_cast<std::int16_t>(i32(value.data, 4) & 0xFFFF)});
        break;
      }
    }
  }
  return targets;
}

// The exact outcome of a restore that ran to its end: the values in enumeration order, save
// the one whose enumeration was made to fail. ERROR_MORE_DATA passes over that value, and so
// does a "failure" with code 0, which reports success with no value; any other code ends
// the loop.
std::vector<Place> restored(const SimOs& sim, const Values& values, const Injection& failure, int enumBefore,
                            const std::vector<Place>& start) {
  std::vector<Place> places = start;
  for (std::size_t index = 0; index < values.size(); ++index) {
    if (failure.call == Call::RegEnumValueA && failure.nth == enumBefore + static_cast<int>(index) + 1) {
      if (failure.code == kErrorMoreData || failure.code == 0) continue;
      break;
    }
    const auto targets = restoreTargets(sim, {values[index]});
    for (std::size_t i = 0; i < targets.size(); ++i) {
      if (!targets[i].empty()) places[i] = targets[i].back();
    }
  }
  return places;
}

std::vector<Place> placesOf(const SimOs& sim) {
  std::vector<Place> places;
  for (const auto& item : sim.items) places.push_back({item.x, item.y});
  return places;
}

// What a save that ran to its end writes, by lower-case name: each item's caption cut to 254
// characters and at its first zero, with its position; the later item wins.
std::map<std::string, std::vector<std::uint8_t>> saved(const SimOs& sim) {
  std::map<std::string, std::vector<std::uint8_t>> key;
  for (const auto& item : sim.items) {
    std::vector<std::uint8_t> data(8);
    putLE(data.data(), static_cast<std::uint32_t>(item.x), 4);
    putLE(data.data() + 4, static_cast<std::uint32_t>(item.y), 4);
    key[lower(upToZero(item.caption.substr(0, kCaptionRoom - 1)))] = data;
  }
  return key;
}

bool touchedRegistry(const SimOs& sim, std::size_t fromCall) {
  return std::any_of(sim.calls.begin() + static_cast<std::ptrdiff_t>(fromCall), sim.calls.end(),
                     [](const std::string& call) { return call.rfind("Reg", 0) == 0; });
}

constexpr std::uint32_t kCodes[] = {0, 5, 6, 8, 87, kErrorMoreData, kErrorNoMoreItems, 299, 1018, 0xC0000005u};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input in(data, size);
  SimOs sim;
  const std::uint8_t shape = in.byte();
  sim.shellIs32Bit = (shape & 1) != 0;
  sim.windows = (shape >> 1) & 3;
  if ((shape & 8) != 0) sim.shellProcessId = 0;
  const int plan = (shape >> 4) & 3;  // 0: restore; 1: save; 2, 3: save, shell moves icons, restore
  const bool keyExists = (shape & 0x40) != 0;
  if ((shape & 0x80) != 0) sim.arrangement = SimOs::Arrangement::TopLevelWorkerW;
  sim.style = static_cast<std::int32_t>(in.u32());
  const std::int32_t style = sim.style;

  Injection failure;
  const std::uint8_t which = in.byte();
  if (which < 10 * 16) {
    constexpr Call kCalls[] = {Call::OpenProcess,        Call::IsWow64Process,    Call::VirtualAllocEx,
                               Call::VirtualFreeEx,      Call::WriteProcessMemory, Call::ReadProcessMemory,
                               Call::RegCreateKeyExA,    Call::RegOpenKeyExA,      Call::RegDeleteKeyA,
                               Call::RegEnumValueA};
    failure.call = kCalls[which % 10];
    failure.nth = 1 + (which / 10) % 16;
    failure.code = kCodes[in.byte() % std::size(kCodes)];
    sim.failAt(failure.call, failure.nth, failure.code);
  }

  const int itemCount = in.byte() % 17;
  for (int i = 0; i < itemCount; ++i) {
    SimOs::Item item;
    item.caption = in.bytes(in.u16() % 400);
    item.x = static_cast<std::int32_t>(in.u32());
    item.y = static_cast<std::int32_t>(in.u32());
    sim.items.push_back(item);
  }
  const int valueCount = in.byte() % 17;
  Values values;
  for (int i = 0; i < valueCount; ++i) {
    SimOs::Value value;
    value.name = in.bytes(in.u16() % 400);
    const std::uint8_t type = in.byte();
    value.type = type < 128 ? kRegBinary : type - 128u;
    const std::uint8_t length = in.byte();
    const std::string bytes = in.bytes(length < 160 ? 8 : length - 160u);
    value.data.assign(bytes.begin(), bytes.end());
    values.push_back(value);
  }
  if (keyExists) sim.keys[lower(kIconKey)] = values;

  Watched os(sim);
  const bool reachesShell = sim.windows == 3 && sim.shellProcessId != 0;

  if (plan != 0) {
    const std::size_t callsBefore = sim.calls.size();
    const int deletes = os.counts[Call::RegDeleteKeyA], creates = os.counts[Call::RegCreateKeyExA];
    const auto before = placesOf(sim);
    const bool failed = run(sim, os, failure, [&] { SaveDesktopIcons(os); });
    require(placesOf(sim) == before, "the save moved an icon");
    require(sim.style == style, "the save changed the style");
    if (!reachesShell) require(!touchedRegistry(sim, callsBefore), "the save touched the registry without a shell");
    const bool deleteFailed = failure.call == Call::RegDeleteKeyA && failure.nth == deletes + 1;
    const bool createFailed = failure.call == Call::RegCreateKeyExA && failure.nth == creates + 1;
    if (reachesShell && !(failed && raises(failure.call)) && !createFailed) {
      // Each icon's caption names a value holding its position; without the delete, the
      // key's older values stay beside them.
      const Values* key = sim.key(kIconKey);
      require(key != nullptr, "the save left no key");
      const auto expected = saved(sim);
      for (const auto& entry : expected) {
        const auto value = std::find_if(key->begin(), key->end(),
                                        [&](const SimOs::Value& v) { return lower(v.name) == entry.first; });
        require(value != key->end(), "an icon without a value");
        require(value->type == kRegBinary && value->data == entry.second, "a value that is not the icon's position");
      }
      if (!deleteFailed) require(key->size() == expected.size(), "values that no icon gave");
    }
    if (plan == 1) return 0;
    // The shell moves every icon, as a mode switch may.
    for (auto& item : sim.items) {
      item.x = static_cast<std::int32_t>(in.u32());
      item.y = static_cast<std::int32_t>(in.u32());
    }
  }

  const Values keyed = sim.key(kIconKey) != nullptr ? *sim.key(kIconKey) : Values{};
  const bool hasKey = sim.key(kIconKey) != nullptr;
  const auto start = placesOf(sim);
  const int enumsBefore = os.counts[Call::RegEnumValueA];
  const int opensBefore = os.counts[Call::RegOpenKeyExA];
  const std::size_t styleWritesBefore = sim.styleWrites.size();
  const std::size_t callsBefore = sim.calls.size();
  const bool failed = run(sim, os, failure, [&] { RestoreDesktopIcons(os); });

  require(sim.style == style, "the restore did not give the style back");
  const bool reachedList = sim.calls.end() != std::find(sim.calls.begin() + static_cast<std::ptrdiff_t>(callsBefore),
                                                        sim.calls.end(), "GetWindowLongA");
  if (reachedList) {
    require(sim.styleWrites.size() > styleWritesBefore && sim.styleWrites.back() == style,
            "the restore did not write the style back");
    if ((style & kLvsAutoArrange) != 0) {
      require(sim.styleWrites[styleWritesBefore] == (style & ~kLvsAutoArrange), "auto-arrange stayed on");
    }
  }
  if (!reachesShell) require(!touchedRegistry(sim, callsBefore), "the restore read the registry without a shell");

  // Every icon that moved went to a place that a fitting value names for it.
  const auto targets = restoreTargets(sim, keyed);
  const auto end = placesOf(sim);
  for (std::size_t i = 0; i < end.size(); ++i) {
    if (end[i] == start[i]) continue;
    bool named = false;
    for (const Place& p : targets[i]) named = named || p == end[i];
    require(named, "an icon moved that no 8-byte REG_BINARY value names");
  }
  // A restore that ran to its end moved exactly those.
  const bool openFailed = failure.call == Call::RegOpenKeyExA && failure.nth == opensBefore + 1;
  if (reachesShell && !(failed && raises(failure.call))) {
    const auto expected = hasKey && !openFailed ? restored(sim, keyed, failure, enumsBefore, start) : start;
    require(end == expected, "the icons are not where the values put them");
  }
  require(sim.shellFaults == 0, "the list view read outside the shell buffer");
  return 0;
}
