// The fake shell in a process of its own, from start to close, for the tests that want a
// desktop list view in the prefix: where its icons stand, moving them as the shell would, and
// the registry key where the game keeps their positions.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

#include "ShellFixture.h"

namespace zaf::wine {

// The key where the game keeps the icon positions, and what it holds.
inline constexpr const char* kKey = "Software\\Korvex\\Iconhold";

struct Value {
  DWORD type = 0;
  std::vector<BYTE> data;
};

inline std::map<std::string, Value> readKey() {
  std::map<std::string, Value> values;
  HKEY key = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return values;
  for (DWORD i = 0;; ++i) {
    char name[1024];
    BYTE data[64];
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    if (::RegEnumValueA(key, i, name, &nameSize, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    values[name] = {type, std::vector<BYTE>(data, data + dataSize)};
  }
  ::RegCloseKey(key);
  return values;
}

// A position as a value holds it: x, then y, each 32-bit little-endian.
inline std::vector<BYTE> point(int x, int y) {
  std::vector<BYTE> bytes(8);
  for (int i = 0; i < 4; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<BYTE>(static_cast<unsigned>(x) >> (8 * i));
    bytes[static_cast<std::size_t>(4 + i)] = static_cast<BYTE>(static_cast<unsigned>(y) >> (8 * i));
  }
  return bytes;
}

inline std::string programBeside(const char* name) {
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string self(path, length);
  return self.substr(0, self.find_last_of("\\/") + 1) + name;
}

// Where the fake shell keeps its view: in Progman, or in a top-level WorkerW as Windows does
// while a wallpaper slideshow or a live wallpaper runs.
enum class ShellArrangement { Classic, TopLevelWorkerW };

// The fake shell in its own process, from start to close.
class FakeShell {
 public:
  explicit FakeShell(bool autoArrange, ShellArrangement arrangement = ShellArrangement::Classic) {
    const std::string event = "zaf-fake-shell-" + std::to_string(::GetCurrentProcessId());
    HANDLE ready = ::CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    std::string command = "\"" + programBeside("fake_shell.exe") + "\" " + event + (autoArrange ? " autoarrange" : "") +
                          (arrangement == ShellArrangement::TopLevelWorkerW ? " workerw" : "");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) {
      ::CloseHandle(process_.hThread);
      HANDLE both[] = {ready, process_.hProcess};
      started_ = ::WaitForMultipleObjects(2, both, FALSE, 20000) == WAIT_OBJECT_0;
    }
    ::CloseHandle(ready);
    progman_ = ::FindWindowA("Progman", nullptr);
    // The shell says which is its list view, so that the tests need not find it as the game does.
    if (progman_ != nullptr) listView_ = reinterpret_cast<HWND>(::SendMessageA(progman_, kQueryListView, 0, 0));
  }
  ~FakeShell() {
    if (process_.hProcess == nullptr) return;
    if (progman_ != nullptr) ::PostMessageA(progman_, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) ::TerminateProcess(process_.hProcess, 1);
    ::CloseHandle(process_.hProcess);
  }
  bool started() const { return started_ && listView_ != nullptr; }
  POINT position(int index) const {
    const auto packed = static_cast<DWORD>(::SendMessageA(progman_, kQueryPosition, static_cast<WPARAM>(index), 0));
    return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
  }
  void move(int index, int x, int y) const {
    ::SendMessageA(listView_, LVM_SETITEMPOSITION, static_cast<WPARAM>(index), MAKELPARAM(x, y));
  }
  void moveAll() const {
    for (int i = 0; i < count(); ++i) move(i, 500 + 10 * i, 400);
  }
  int count() const { return static_cast<int>(::SendMessageA(listView_, LVM_GETITEMCOUNT, 0, 0)); }
  LONG style() const { return ::GetWindowLongA(listView_, GWL_STYLE); }

 private:
  PROCESS_INFORMATION process_{};
  HWND progman_ = nullptr;
  HWND listView_ = nullptr;
  bool started_ = false;
};

}  // namespace zaf::wine
