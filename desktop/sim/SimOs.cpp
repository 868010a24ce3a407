// The simulated Windows: the list view answers its five messages from the shell's memory.
#include "SimOs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

#include "LittleEndian.h"

namespace zaf::desktop {
namespace {

// The numbers are Windows' own. The process calls leave them in lastError_ and return false or 0;
// the registry calls return them directly and touch lastError_ only for an injected failure.
constexpr std::uint32_t kErrorFileNotFound = 2;
constexpr std::uint32_t kErrorAccessDenied = 5;
constexpr std::uint32_t kErrorInvalidHandle = 6;
constexpr std::uint32_t kErrorInvalidParameter = 87;
constexpr std::uint32_t kErrorPartialCopy = 299;

// Process access rights. OpenProcess only records the mask it was asked for; the later calls test
// it, so a right left out shows up as kErrorAccessDenied at the call that needs it.
constexpr std::uint32_t kVmOperation = 0x0008, kVmRead = 0x0010, kVmWrite = 0x0020, kQueryInformation = 0x0400;

// The detour through unsigned char is needed because std::tolower is undefined for negative
// values, which a plain char above 127 may be.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// nth counts from the next call of that kind: 1 fails the very next one. One failure is held per
// kind, so a second failAt for the same call replaces the first.
void SimOs::failAt(Call call, int nth, std::uint32_t code) { failures_[call] = {nth, code}; }

// With nth 3 the count goes 3 to 2, then 2 to 1, both returning false, and the third call reaches
// 0 and fails. The entry is then erased, so the failure happens once. Callers ask before checking
// their arguments, so calls that would fail anyway are counted too.
bool SimOs::injected(Call call) {
  auto it = failures_.find(call);
  if (it == failures_.end()) return false;
  if (--it->second.first > 0) return false;
  lastError_ = it->second.second;
  failures_.erase(it);
  return true;
}

// Returns false so that a bool call can set the error and return in one statement; calls that give
// a handle or an address return 0 themselves afterwards.
bool SimOs::fail(std::uint32_t code) {
  lastError_ = code;
  return false;
}

// Keys are stored under lower-case paths, hence the conversion before the lookup. The pointer
// leads into the map and goes stale once RegDeleteKeyA erases that key.
const std::vector<SimOs::Value>* SimOs::key(const std::string& path) const {
  auto it = keys.find(lower(path));
  return it == keys.end() ? nullptr : &it->second;
}

// Rebuilt at every call, so a change to windows or arrangement counts at once. The order of the
// list is the order in which findChild meets siblings. The dialog comes first and is there even
// with no shell: its view and list view have the shell's class names but another process id, so a
// class name alone does not prove a window is the desktop's.
std::vector<SimOs::Window> SimOs::desktopWindows() const {
  std::vector<Window> all = {{kDialog, 0, "#32770", kDialogProcessId},
                             {kDialogView, kDialog, "SHELLDLL_DefView", kDialogProcessId},
                             {kDialogListView, kDialogView, "SysListView32", kDialogProcessId}};
  if (windows < 1) return all;
  const auto shell = [&](Hwnd id, Hwnd parent, const char* className) {
    all.push_back({id, parent, className, shellProcessId});
  };
  // In this arrangement the view hangs under the second top-level WorkerW and the first stays
  // empty, so a search that stops at the first WorkerW finds no view.
  const bool topLevel = arrangement == Arrangement::TopLevelWorkerW;
  if (topLevel) {
    shell(kEmptyWorkerW, 0, "WorkerW");
    shell(kWorkerW, 0, "WorkerW");
  }
  shell(kProgman, 0, "Progman");
  // The extra WorkerW is a sibling of the view; adding it before or after the view decides which
  // of them a search through Progman's children meets first.
  if (arrangement == Arrangement::WorkerWBeforeView) shell(kChildWorkerW, kProgman, "WorkerW");
  if (windows >= 2) shell(kDefView, topLevel ? kWorkerW : kProgman, "SHELLDLL_DefView");
  if (arrangement == Arrangement::WorkerWAfterView) shell(kChildWorkerW, kProgman, "WorkerW");
  if (windows >= 3) shell(kListView, kDefView, "SysListView32");
  return all;
}

// Windows have no titles here: a search for one finds nothing.
Hwnd SimOs::findChild(Hwnd parent, Hwnd childAfter, const char* className, const char* title) const {
  if (title != nullptr) return 0;
  const std::vector<Window> all = desktopWindows();
  auto it = all.begin();
  if (childAfter != 0) {
    it = std::find_if(all.begin(), all.end(), [&](const Window& w) { return w.id == childAfter; });
    // The window to search after must be a child of parent.
    if (it == all.end() || it->parent != parent) return 0;
    // Steps past childAfter, so passing each result back in walks the siblings: kEmptyWorkerW,
    // then kWorkerW, then 0.
    ++it;
  }
  for (; it != all.end(); ++it) {
    if (it->parent == parent && (className == nullptr || lower(className) == lower(it->className))) return it->id;
  }
  return 0;
}

// Top-level windows are those with parent 0, so this is a child search under 0 from the start.
Hwnd SimOs::FindWindowA(const char* className, const char* title) {
  calls.emplace_back("FindWindowA");
  return findChild(0, 0, className, title);
}

Hwnd SimOs::FindWindowExA(Hwnd parent, Hwnd childAfter, const char* className, const char* title) {
  calls.emplace_back("FindWindowExA");
  return findChild(parent, childAfter, className, title);
}

// Gives the owner's process id, the value OpenProcess expects, and 0 for an unknown window.
std::uint32_t SimOs::GetWindowThreadProcessId(Hwnd window) {
  calls.emplace_back("GetWindowThreadProcessId");
  for (const Window& w : desktopWindows()) {
    if (w.id == window) return w.processId;
  }
  return 0;
}

std::int32_t SimOs::GetWindowLongA(Hwnd window, int index) {
  calls.emplace_back("GetWindowLongA");
  return window == kListView && index == -16 ? style : 0;
}

// Returns the style that was in force, as Windows does, and logs every write to the list view. No
// icon moves here; the new style takes effect at the next LVM_SETITEMPOSITION.
std::int32_t SimOs::SetWindowLongA(Hwnd window, int index, std::int32_t value) {
  calls.emplace_back("SetWindowLongA");
  if (window != kListView || index != -16) return 0;
  styleWrites.push_back(value);
  return std::exchange(style, value);
}

// Finds the block holding the whole range. Comparing by subtraction avoids the wrap that at + size
// could suffer: in a 64-byte block, offset 56 with size 8 fits, size 9 does not. A range outside
// every block counts as a shell fault. The pointer is good only until the block is freed.
std::uint8_t* SimOs::shellBytes(Address at, std::size_t size) {
  for (auto& [base, bytes] : memory_) {
    if (at >= base && at - base <= bytes.size() && size <= bytes.size() - (at - base)) {
      return bytes.data() + (at - base);
    }
  }
  ++shellFaults;
  return nullptr;
}

// Reads a pointer of the shell's own width from its memory. A failed read gives 0, which looks the
// same as a stored null.
std::uint64_t SimOs::shellPointer(Address at) {
  const std::uint8_t* p = shellBytes(at, shellIs32Bit ? 4 : 8);
  if (p == nullptr) return 0;
  return getLE(p, shellIs32Bit ? 4 : 8);
}

// One column in item order: the third icon lands at y = 2 * kGridY.
void SimOs::arrange() {
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i].x = kGridX;
    items[i].y = kGridY * static_cast<std::int32_t>(i);
  }
}

// The log holds the message in decimal: 0x1004 appears as "SendMessageA 4100".
std::intptr_t SimOs::SendMessageA(Hwnd window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
  calls.push_back("SendMessageA " + std::to_string(msg));
  if (window != kListView) return 0;
  // The shell reads the message's address with its own pointer size.
  const Address address = shellIs32Bit ? (static_cast<std::uint64_t>(lParam) & 0xFFFFFFFFu)
                                       : static_cast<std::uint64_t>(lParam);
  // Signed, so that a wParam of -1 stays -1: no valid item, but for LVM_FINDITEMA the start before
  // the first one.
  const auto index = static_cast<std::int32_t>(wParam);
  const bool valid = index >= 0 && static_cast<std::size_t>(index) < items.size();
  const std::size_t ptr = shellIs32Bit ? 4 : 8;
  switch (msg) {
    case 0x1004:  // LVM_GETITEMCOUNT
      return static_cast<std::intptr_t>(items.size());
    case 0x102D: {  // LVM_GETITEMTEXTA: iSubItem at 8, pszText and cchTextMax after the padding
      const std::uint8_t* item = shellBytes(address, shellIs32Bit ? 40 : 56);
      if (item == nullptr || !valid || getU32LE(item + 8) != 0) return 0;
      // Five 32-bit fields end at offset 20. A 64-bit pointer is aligned to 8 and so starts at 24,
      // which puts cchTextMax at 32 instead of 24.
      const Address text = shellPointer(address + (shellIs32Bit ? 20 : 24));
      const auto room = static_cast<std::int32_t>(getU32LE(item + (shellIs32Bit ? 24 : 32)));
      if (room <= 0) return 0;
      const std::string& caption = items[static_cast<std::size_t>(index)].caption;
      // The room includes the terminating zero: with room 5, a seven-letter caption is cut to 4
      // characters and 4 is returned. Only the bytes really written need to lie in shell memory.
      const std::size_t length = std::min(caption.size(), static_cast<std::size_t>(room - 1));
      std::uint8_t* target = shellBytes(text, length + 1);
      if (target == nullptr) return 0;
      std::memcpy(target, caption.data(), length);
      target[length] = 0;
      return static_cast<std::intptr_t>(length);
    }
    case 0x1010: {  // LVM_GETITEMPOSITION
      if (!valid) return 0;
      std::uint8_t* point = shellBytes(address, 8);
      if (point == nullptr) return 0;
      // A POINT is two 32-bit values whatever the pointer size; the unsigned cast keeps the bits
      // of negative coordinates.
      putLE(point, static_cast<std::uint32_t>(items[static_cast<std::size_t>(index)].x), 4);
      putLE(point + 4, static_cast<std::uint32_t>(items[static_cast<std::size_t>(index)].y), 4);
      return 1;
    }
    case 0x100D: {  // LVM_FINDITEMA: whole captions, without regard to case, after wParam
      const std::uint8_t* find = shellBytes(address, shellIs32Bit ? 24 : 40);
      // Without the flag that says psz holds a string there is nothing to compare.
      if (find == nullptr || (getU32LE(find) & 0x0002) == 0) return -1;
      const Address psz = shellPointer(address + ptr);
      std::string name;
      // Each byte is looked up on its own, so a string with no terminator ends in a fault at the
      // block's edge rather than reading on.
      for (Address at = psz;; ++at) {
        const std::uint8_t* c = shellBytes(at, 1);
        if (c == nullptr) return -1;
        if (*c == 0) break;
        name.push_back(static_cast<char>(*c));
      }
      const std::string wanted = lower(name);
      // -1 starts at item 0, and 4 starts at 5; passing the last hit back finds the next icon with
      // the same caption.
      for (std::size_t i = static_cast<std::size_t>(index + 1); i < items.size(); ++i) {
        if (lower(items[i].caption) == wanted) return static_cast<std::intptr_t>(i);
      }
      return -1;
    }
    case 0x100F: {  // LVM_SETITEMPOSITION: x and y as the signed low and high words
      setPositionLParams.push_back(lParam);
      if (!valid) return 0;
      // An lParam of 0x0064FFF6 gives x = -10 and y = 100.
      const auto bits = static_cast<std::uint32_t>(lParam);
      items[static_cast<std::size_t>(index)].x = static_cast<std::int16_t>(bits & 0xFFFFu);
      items[static_cast<std::size_t>(index)].y = static_cast<std::int16_t>(bits >> 16);
      // With auto-arrange on, the grid at once overrides the position just set, though the answer
      // is still 1. The style bit must be cleared first for a position to last.
      if ((style & 0x0100) != 0) arrange();
      return 1;
    }
    default:
      return 0;
  }
}

Handle SimOs::OpenProcess(std::uint32_t access, bool, std::uint32_t processId) {
  calls.emplace_back("OpenProcess");
  if (injected(Call::OpenProcess)) return 0;
  // Only the shell's process can be opened; the dialog's id is refused like any unknown one.
  if (processId != shellProcessId) { fail(kErrorInvalidParameter); return 0; }
  openedWithAccess = access;
  // Process and registry handles draw on one counter that only grows, so no number is given out
  // twice.
  const Handle handle = nextHandle_ += 4;
  processHandles_[handle] = access;
  return handle;
}

bool SimOs::IsWow64Process(Handle process, bool& wow64) {
  calls.emplace_back("IsWow64Process");
  if (injected(Call::IsWow64Process)) return false;
  auto it = processHandles_.find(process);
  if (it == processHandles_.end()) return fail(kErrorInvalidHandle);
  if ((it->second & kQueryInformation) == 0) return fail(kErrorAccessDenied);
  wow64 = shellIs32Bit;
  return true;
}

Address SimOs::VirtualAllocEx(Handle process, Address address, std::size_t size, std::uint32_t allocationType,
                              std::uint32_t protect) {
  calls.emplace_back("VirtualAllocEx");
  if (injected(Call::VirtualAllocEx)) return 0;
  auto it = processHandles_.find(process);
  if (it == processHandles_.end()) { fail(kErrorInvalidHandle); return 0; }
  if ((it->second & kVmOperation) == 0) { fail(kErrorAccessDenied); return 0; }
  // Accepts only a committed, read-write block at an address of the system's choosing.
  if (address != 0 || size == 0 || (allocationType & 0x1000) == 0 || protect != 0x04) {
    { fail(kErrorInvalidParameter); return 0; }
  }
  // A 64-bit shell gets an address above 4 GiB, so that a pointer cut to 32 bits misses it.
  if (nextAddress_ == 0) nextAddress_ = shellIs32Bit ? 0x00520000u : 0x1F3A0000000ull;
  const Address base = nextAddress_;
  // Addresses are not reused after a free, so a stale pointer hits nothing: the first blocks of a
  // 32-bit shell are 0x00520000 and 0x00530000.
  nextAddress_ += 0x10000;
  memory_[base].assign(size, 0);
  return base;
}

bool SimOs::VirtualFreeEx(Handle process, Address address, std::size_t size, std::uint32_t freeType) {
  calls.emplace_back("VirtualFreeEx");
  if (injected(Call::VirtualFreeEx)) return false;
  auto it = processHandles_.find(process);
  if (it == processHandles_.end()) return fail(kErrorInvalidHandle);
  if ((it->second & kVmOperation) == 0) return fail(kErrorAccessDenied);
  auto block = memory_.find(address);
  // A release takes the exact base address and size 0.
  if (block == memory_.end() || size != 0 || freeType != 0x8000) return fail(kErrorInvalidParameter);
  // Keeps the block's last contents, which would otherwise vanish with it.
  lastBuffer = block->second;
  lastBufferAddress = address;
  memory_.erase(block);
  return true;
}

bool SimOs::WriteProcessMemory(Handle process, Address target, const void* source, std::size_t size,
                               std::size_t* written) {
  calls.emplace_back("WriteProcessMemory");
  if (written != nullptr) *written = 0;
  if (injected(Call::WriteProcessMemory)) return false;
  auto it = processHandles_.find(process);
  if (it == processHandles_.end()) return fail(kErrorInvalidHandle);
  // Writing takes both rights; either alone is refused.
  if ((it->second & (kVmWrite | kVmOperation)) != (kVmWrite | kVmOperation)) return fail(kErrorAccessDenied);
  const int faults = shellFaults;
  std::uint8_t* at = shellBytes(target, size);
  shellFaults = faults;  // our own call failing is an error, not the shell's fault
  // All or nothing: a range that runs past its block copies no byte and leaves written at 0.
  if (at == nullptr) return fail(kErrorPartialCopy);
  std::memcpy(at, source, size);
  if (written != nullptr) *written = size;
  return true;
}

bool SimOs::ReadProcessMemory(Handle process, Address source, void* target, std::size_t size, std::size_t* read) {
  calls.emplace_back("ReadProcessMemory");
  if (read != nullptr) *read = 0;
  if (injected(Call::ReadProcessMemory)) return false;
  auto it = processHandles_.find(process);
  if (it == processHandles_.end()) return fail(kErrorInvalidHandle);
  // Reading needs only this right, unlike writing.
  if ((it->second & kVmRead) == 0) return fail(kErrorAccessDenied);
  const int faults = shellFaults;
  const std::uint8_t* at = shellBytes(source, size);
  shellFaults = faults;
  if (at == nullptr) return fail(kErrorPartialCopy);
  std::memcpy(target, at, size);
  if (read != nullptr) *read = size;
  return true;
}

bool SimOs::CloseHandle(Handle handle) {
  calls.emplace_back("CloseHandle");
  // Knows process handles only; a registry key's handle, or one already closed, is invalid here.
  if (processHandles_.erase(handle) == 0) return fail(kErrorInvalidHandle);
  return true;
}

// The texts end in a line break, as the system's do; a code not listed gives an empty string.
std::string SimOs::FormatMessageA(std::uint32_t code) {
  switch (code) {
    case kErrorAccessDenied: return "Access is denied.\r\n";
    case kErrorInvalidHandle: return "The handle is invalid.\r\n";
    case 8: return "Not enough memory resources are available to process this command.\r\n";
    case kErrorInvalidParameter: return "The parameter is incorrect.\r\n";
    case kErrorPartialCopy: return "Only part of a ReadProcessMemory or WriteProcessMemory request was completed.\r\n";
    default: return "";
  }
}

long SimOs::RegDeleteKeyA(Hkey key, const char* subKey) {
  calls.emplace_back("RegDeleteKeyA");
  if (injected(Call::RegDeleteKeyA)) return static_cast<long>(lastError_);
  if (key != kHkeyCurrentUser) return kErrorInvalidHandle;
  // Removes just this path. Keys are a flat map, so longer paths below it stay.
  return keys.erase(lower(subKey)) == 1 ? kErrorSuccess : static_cast<long>(kErrorFileNotFound);
}

long SimOs::RegCreateKeyExA(Hkey key, const char* subKey, std::uint32_t, std::uint32_t desired, Hkey& result) {
  calls.emplace_back("RegCreateKeyExA");
  if (injected(Call::RegCreateKeyExA)) return static_cast<long>(lastError_);
  if (key != kHkeyCurrentUser) return kErrorInvalidHandle;
  // Adds the key when it is missing and leaves the values of an existing one alone.
  keys[lower(subKey)];
  result = nextHandle_ += 4;
  keyHandles_[result] = {lower(subKey), desired};
  return kErrorSuccess;
}

long SimOs::RegSetValueExA(Hkey key, const char* valueName, std::uint32_t type, const std::uint8_t* data,
                           std::uint32_t size) {
  calls.emplace_back("RegSetValueExA");
  auto it = keyHandles_.find(key);
  if (it == keyHandles_.end()) return kErrorInvalidHandle;
  if ((it->second.access & 0x0002) == 0) return kErrorAccessDenied;
  std::vector<Value>& values = keys[it->second.path];
  const std::string wanted = lower(valueName);
  auto same = std::find_if(values.begin(), values.end(), [&](const Value& v) { return lower(v.name) == wanted; });
  // A name that differs only in case overwrites the existing value, which keeps its place and
  // first spelling; a new one goes to the end, so enumeration follows the order of creation.
  if (same == values.end()) same = values.insert(values.end(), Value{valueName, 0, {}});
  same->type = type;
  same->data.assign(data, data + size);
  return kErrorSuccess;
}

long SimOs::RegOpenKeyExA(Hkey key, const char* subKey, std::uint32_t, std::uint32_t desired, Hkey& result) {
  calls.emplace_back("RegOpenKeyExA");
  if (injected(Call::RegOpenKeyExA)) return static_cast<long>(lastError_);
  if (key != kHkeyCurrentUser) return kErrorInvalidHandle;
  // Unlike RegCreateKeyExA, opening never adds a key.
  if (keys.count(lower(subKey)) == 0) return kErrorFileNotFound;
  result = nextHandle_ += 4;
  keyHandles_[result] = {lower(subKey), desired};
  return kErrorSuccess;
}

long SimOs::RegEnumValueA(Hkey key, std::uint32_t index, char* name, std::uint32_t& nameSize, std::uint32_t& type,
                          std::uint8_t* data, std::uint32_t& dataSize) {
  calls.emplace_back("RegEnumValueA");
  if (injected(Call::RegEnumValueA)) return static_cast<long>(lastError_);
  auto it = keyHandles_.find(key);
  if (it == keyHandles_.end()) return kErrorInvalidHandle;
  if ((it->second.access & 0x0001) == 0) return kErrorAccessDenied;
  const std::vector<Value>& values = keys[it->second.path];
  if (index >= values.size()) return kErrorNoMoreItems;
  const Value& value = values[index];
  // On entry nameSize counts the terminator, on success it does not: "Icon" needs 5 and comes back
  // as 4. Callers must therefore set both sizes again before each call.
  if (value.name.size() + 1 > nameSize || value.data.size() > dataSize) {
    dataSize = static_cast<std::uint32_t>(value.data.size());
    return kErrorMoreData;
  }
  std::memcpy(name, value.name.c_str(), value.name.size() + 1);
  nameSize = static_cast<std::uint32_t>(value.name.size());
  type = value.type;
  std::copy(value.data.begin(), value.data.end(), data);
  dataSize = static_cast<std::uint32_t>(value.data.size());
  return kErrorSuccess;
}

long SimOs::RegCloseKey(Hkey key) {
  calls.emplace_back("RegCloseKey");
  return keyHandles_.erase(key) == 1 ? kErrorSuccess : static_cast<long>(kErrorInvalidHandle);
}

long SimOs::ChangeDisplaySettingsA(const std::uint8_t* devMode, std::uint32_t flags) {
  calls.emplace_back("ChangeDisplaySettingsA");
  // Copies the full kDevModeSize bytes, so devMode must point to at least that many. Refused
  // requests are logged too.
  std::array<std::uint8_t, kDevModeSize> request{};
  std::memcpy(request.data(), devMode, request.size());
  modeRequests.push_back(request);
  modeFlags.push_back(flags);
  // Only fields flagged here are taken from the request; the others keep their present value. From
  // 1024x768 at 60, a request flagging just 800 and 600 looks for 800x600 at 60.
  const std::uint32_t fields = getU32LE(devMode + 40);
  Mode wanted = current;
  if ((fields & 0x00080000) != 0) wanted.width = getU32LE(devMode + 108);
  if ((fields & 0x00100000) != 0) wanted.height = getU32LE(devMode + 112);
  if ((fields & 0x00400000) != 0) wanted.refresh = getU32LE(devMode + 120);
  for (const Mode& m : modes) {
    if (m.width == wanted.width && m.height == wanted.height && m.refresh == wanted.refresh) {
      current.width = m.width;
      current.height = m.height;
      current.refresh = m.refresh;
      // Flag 1 also saves the mode as the user's setting; without it the change touches current
      // alone.
      if ((flags & 1) != 0) stored = current;
      return 0;
    }
  }
  return -2;  // DISP_CHANGE_BADMODE
}

int SimOs::GetSystemMetrics(int index) {
  calls.emplace_back("GetSystemMetrics");
  // Read from current, so a successful mode change shows at once.
  if (index == kSmCxScreen) return static_cast<int>(current.width);
  if (index == kSmCyScreen) return static_cast<int>(current.height);
  return 0;
}

int SimOs::GetDeviceCaps(int index) {
  calls.emplace_back("GetDeviceCaps");
  return index == kVRefresh ? static_cast<int>(current.refresh) : 0;
}

bool SimOs::GetVersionExA(std::uint32_t& platform) {
  calls.emplace_back("GetVersionExA");
  // On failure platform keeps whatever the caller put there.
  if (injected(Call::GetVersionExA)) return false;
  platform = platformId;
  return true;
}

}  // namespace zaf::desktop
