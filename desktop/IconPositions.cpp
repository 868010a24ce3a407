// The desktop icon positions: the shell's list view read and moved through a remote buffer.
#include "IconPositions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "LittleEndian.h"

namespace zaf::desktop {
namespace {

// The list view's coordinates travel as two 16-bit words of one LPARAM.
std::intptr_t makeLParam(std::int32_t x, std::int32_t y) {
  const std::uint32_t low = static_cast<std::uint32_t>(x) & 0xFFFFu;
  const std::uint32_t high = static_cast<std::uint32_t>(y) & 0xFFFFu;
  return static_cast<std::intptr_t>(low | (high << 16));
}

// A registry key that is closed however the work ends.
class KeyHolder {
 public:
  KeyHolder(Os& os, Hkey key) : os_(os), key_(key) {}
  ~KeyHolder() { os_.RegCloseKey(key_); }
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;

 private:
  Os& os_;
  Hkey key_;
};

// Writes the style back however the restore ends, so that an error part-way does not
// leave the player's desktop without auto-arrange.
class StyleHolder {
 public:
  StyleHolder(Os& os, Hwnd window, std::int32_t style) : os_(os), window_(window), style_(style) {}
  ~StyleHolder() { os_.SetWindowLongA(window_, kGwlStyle, style_); }
  StyleHolder(const StyleHolder&) = delete;
  StyleHolder& operator=(const StyleHolder&) = delete;

 private:
  Os& os_;
  Hwnd window_;
  std::int32_t style_;
};

// The list view of the shell's view among the children of parent; 0 when either is missing.
Hwnd listViewIn(Os& os, Hwnd parent) {
  const Hwnd view = os.FindWindowExA(parent, 0, "SHELLDLL_DefView", nullptr);
  if (view == 0) return 0;
  return os.FindWindowExA(view, 0, "SysListView32", nullptr);
}

template <typename Work>
void withShellBuffer(Os& os, Work work) {
  const Hwnd listView = FindDesktopListView(os);
  if (listView == 0) return;
  const std::uint32_t processId = os.GetWindowThreadProcessId(listView);
  if (processId == 0) return;
  RemoteMemory memory(os);
  const Address buffer = memory.AllocRemoteBuffer(processId, kRemoteBufferSize);
  work(memory, listView, buffer, ShellLayout(os, memory.RemoteProcess));
  memory.FreeRemoteBuffer();
}

}  // namespace

const RecordLayout& ShellLayout(Os& os, Handle process) {
  // A 32-bit program only ever meets 32-bit list views it can reach.
  if constexpr (sizeof(void*) == 4) return kLayout32;
  bool wow64 = false;
  if (!os.IsWow64Process(process, wow64)) RaiseLastOSError(os);
  return wow64 ? kLayout32 : kLayout64;
}

Hwnd FindDesktopListView(Os& os) {
  const Hwnd progman = os.FindWindowA("Progman", nullptr);
  if (progman == 0) return 0;
  // By class, not by place: Progman may hold a WorkerW of its own in front of the view.
  if (const Hwnd found = listViewIn(os, progman); found != 0) return found;
  // A wallpaper slideshow or a live wallpaper makes the shell move the view into a top-level
  // WorkerW; the others of that class hold none, so every one is looked into.
  for (Hwnd worker = os.FindWindowExA(0, 0, "WorkerW", nullptr); worker != 0;
       worker = os.FindWindowExA(0, worker, "WorkerW", nullptr)) {
    if (const Hwnd found = listViewIn(os, worker); found != 0) return found;
  }
  return 0;
}

void SaveDesktopIcons(Os& os) {
  withShellBuffer(os, [&](RemoteMemory& memory, Hwnd listView, Address buffer, const RecordLayout& layout) {
    SaveIconPositions(os, memory, listView, buffer, layout);
  });
}

void RestoreDesktopIcons(Os& os) {
  withShellBuffer(os, [&](RemoteMemory& memory, Hwnd listView, Address buffer, const RecordLayout& layout) {
    RestoreIconPositions(os, memory, listView, buffer, layout);
  });
}

void SaveIconPositions(Os& os, RemoteMemory& memory, Hwnd listView, Address buffer, const RecordLayout& layout) {
  const std::intptr_t count = os.SendMessageA(listView, kLvmGetItemCount, 0, 0);

  // iSubItem 0 asks for the caption; the item's index travels in wParam.
  const Address text = buffer + layout.itemSize;
  std::vector<std::uint8_t> item(layout.itemSize, 0);
  putLE(item.data() + layout.itemPszText, text, layout.pointerSize);
  putLE(item.data() + layout.itemCchTextMax, kCaptionRoom, 4);
  memory.WriteRemoteBuffer(item.data(), buffer, item.size());

  // The key loses the values of earlier runs; one that cannot be deleted keeps them and
  // the new values replace them name by name.
  os.RegDeleteKeyA(kHkeyCurrentUser, kIconKey);
  Hkey key = 0;
  if (os.RegCreateKeyExA(kHkeyCurrentUser, kIconKey, 0, kKeySetValue, key) != kErrorSuccess) return;
  KeyHolder keyHolder(os, key);

  for (std::intptr_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::uintptr_t>(i);
    const std::intptr_t length = os.SendMessageA(listView, kLvmGetItemTextA, index, static_cast<std::intptr_t>(buffer));
    std::array<char, kCaptionRoom> caption{};
    const auto want = std::clamp<std::intptr_t>(length + 1, 0, static_cast<std::intptr_t>(kCaptionRoom));
    memory.ReadRemoteBuffer(text, caption.data(), static_cast<std::size_t>(want));
    // Some list views fill the whole room and leave out the zero; the caption still ends
    // at 254 characters rather than somewhere past the buffer.
    caption.back() = '\0';

    // An icon whose position cannot be read is stored at (0, 0).
    std::array<std::uint8_t, 8> point{};
    memory.WriteRemoteBuffer(point.data(), text, point.size());
    os.SendMessageA(listView, kLvmGetItemPosition, index, static_cast<std::intptr_t>(text));
    memory.ReadRemoteBuffer(text, point.data(), point.size());
    os.RegSetValueExA(key, caption.data(), kRegBinary, point.data(), static_cast<std::uint32_t>(point.size()));
  }
}

void RestoreIconPositions(Os& os, RemoteMemory& memory, Hwnd listView, Address buffer, const RecordLayout& layout) {
  const std::int32_t style = os.GetWindowLongA(listView, kGwlStyle);
  // Off while the icons move, or the list view arranges them again after each one.
  if ((style & kLvsAutoArrange) != 0) os.SetWindowLongA(listView, kGwlStyle, style & ~kLvsAutoArrange);
  StyleHolder styleHolder(os, listView, style);

  Hkey key = 0;
  if (os.RegOpenKeyExA(kHkeyCurrentUser, kIconKey, 0, kKeyQueryValue, key) != kErrorSuccess) return;
  KeyHolder keyHolder(os, key);

  // The find record and the name right behind it, as in the shell's buffer: one write copies both.
  std::vector<std::uint8_t> find(layout.findSize + kFindNameRoom, 0);
  char* name = reinterpret_cast<char*>(find.data() + layout.findSize);
  for (std::uint32_t index = 0;; ++index) {
    std::uint32_t nameSize = kValueNameRoom;
    std::uint32_t type = 0;
    std::array<std::uint8_t, 8> data{};
    std::uint32_t dataSize = static_cast<std::uint32_t>(data.size());
    const long result = os.RegEnumValueA(key, index, name, nameSize, type, data.data(), dataSize);
    if (result == kErrorMoreData) continue;
    if (result != kErrorSuccess) break;
    if (type != kRegBinary || dataSize != data.size()) continue;

    putLE(find.data(), kLvfiString, 4);
    putLE(find.data() + layout.findPsz, buffer + layout.findSize, layout.pointerSize);
    memory.WriteRemoteBuffer(find.data(), buffer, layout.findSize + std::strlen(name) + 1);
    const std::intptr_t found = os.SendMessageA(listView, kLvmFindItemA, static_cast<std::uintptr_t>(-1),
                                                static_cast<std::intptr_t>(buffer));
    if (found >= 0) {
      os.SendMessageA(listView, kLvmSetItemPosition, static_cast<std::uintptr_t>(found),
                      makeLParam(getI32LE(data.data()), getI32LE(data.data() + 4)));
    }
  }
}

}  // namespace zaf::desktop
