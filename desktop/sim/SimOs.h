// A simulated Windows for the tests: a shell process with its own memory and desktop list
// view, a registry and a display, answering the calls as the real system would.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Os.h"

namespace zaf::desktop {

class SimOs final : public Os {
 public:
  struct Item {
    std::string caption;
    std::int32_t x = 0, y = 0;
  };
  struct Value {
    std::string name;
    std::uint32_t type = 0;
    std::vector<std::uint8_t> data;
  };
  struct Mode {
    std::uint32_t width = 0, height = 0, refresh = 0, bits = 32;
  };
  // The calls that a test can make fail.
  enum class Call {
    OpenProcess, IsWow64Process, VirtualAllocEx, VirtualFreeEx, WriteProcessMemory, ReadProcessMemory,
    RegCreateKeyExA, RegOpenKeyExA, RegDeleteKeyA, RegEnumValueA, GetVersionExA
  };

  // Where the shell keeps the view that holds the desktop's list view.
  enum class Arrangement {
    Classic,            // Progman > SHELLDLL_DefView > SysListView32
    TopLevelWorkerW,    // a wallpaper slideshow or live wallpaper: the view in the second of two
                        // top-level WorkerWs, in front of Progman, which holds none
    WorkerWBeforeView,  // Windows 11 24H2: Progman > WorkerW, then SHELLDLL_DefView
    WorkerWAfterView,   // Progman > SHELLDLL_DefView, then WorkerW
  };

  // The shell. windows: how many of Progman (with the WorkerWs of the arrangement), the view
  // and the list view exist (0..3). In front of them all, another program's file dialog
  // holds a view and a list view of its own, which are not the desktop's.
  Arrangement arrangement = Arrangement::Classic;
  int windows = 3;
  std::uint32_t shellProcessId = 4242;
  bool shellIs32Bit = false;
  std::vector<Item> items;
  std::int32_t style = 0;
  // A list view with auto-arrange puts every icon back on its grid whenever one moves.
  static constexpr std::int32_t kGridX = 20, kGridY = 70;

  // The registry: key paths below HKEY_CURRENT_USER, compared without regard to case.
  std::map<std::string, std::vector<Value>> keys;

  // The display.
  std::vector<Mode> modes;
  Mode current;
  Mode stored;  // the user's setting, written by CDS_UPDATEREGISTRY
  std::uint32_t platformId = kPlatformWin32Nt;

  // What happened, for the tests to look at.
  std::vector<std::string> calls;  // the name of every call, in order
  std::vector<std::array<std::uint8_t, kDevModeSize>> modeRequests;
  std::vector<std::uint32_t> modeFlags;
  std::vector<std::int32_t> styleWrites;
  std::vector<std::intptr_t> setPositionLParams;
  std::uint32_t openedWithAccess = 0;
  int shellFaults = 0;  // reads or writes of the list view outside our buffer

  // The nth call (from 1) of that kind from now on fails with code; 0 leaves no code.
  void failAt(Call call, int nth, std::uint32_t code);
  // Handles and buffers still open; both are 0 after any save or restore.
  std::size_t openProcessHandles() const { return processHandles_.size(); }
  std::size_t committedBuffers() const { return memory_.size(); }
  std::size_t openKeys() const { return keyHandles_.size(); }
  // The whole caption-and-record area of the last buffer, as the shell last saw it.
  std::vector<std::uint8_t> lastBuffer;
  Address lastBufferAddress = 0;
  const std::vector<Value>* key(const std::string& path) const;

  Hwnd FindWindowA(const char* className, const char* title) override;
  Hwnd FindWindowExA(Hwnd parent, Hwnd childAfter, const char* className, const char* title) override;
  std::uint32_t GetWindowThreadProcessId(Hwnd window) override;
  std::int32_t GetWindowLongA(Hwnd window, int index) override;
  std::int32_t SetWindowLongA(Hwnd window, int index, std::int32_t value) override;
  std::intptr_t SendMessageA(Hwnd window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
  Handle OpenProcess(std::uint32_t access, bool inheritHandle, std::uint32_t processId) override;
  bool IsWow64Process(Handle process, bool& wow64) override;
  Address VirtualAllocEx(Handle process, Address address, std::size_t size, std::uint32_t allocationType,
                         std::uint32_t protect) override;
  bool VirtualFreeEx(Handle process, Address address, std::size_t size, std::uint32_t freeType) override;
  bool WriteProcessMemory(Handle process, Address target, const void* source, std::size_t size,
                          std::size_t* written) override;
  bool ReadProcessMemory(Handle process, Address source, void* target, std::size_t size, std::size_t* read) override;
  bool CloseHandle(Handle handle) override;
  std::uint32_t GetLastError() override { return lastError_; }
  std::string FormatMessageA(std::uint32_t code) override;
  long RegDeleteKeyA(Hkey key, const char* subKey) override;
  long RegCreateKeyExA(Hkey key, const char* subKey, std::uint32_t options, std::uint32_t desired,
                       Hkey& result) override;
  long RegSetValueExA(Hkey key, const char* valueName, std::uint32_t type, const std::uint8_t* data,
                      std::uint32_t size) override;
  long RegOpenKeyExA(Hkey key, const char* subKey, std::uint32_t options, std::uint32_t desired,
                     Hkey& result) override;
  long RegEnumValueA(Hkey key, std::uint32_t index, char* name, std::uint32_t& nameSize, std::uint32_t& type,
                     std::uint8_t* data, std::uint32_t& dataSize) override;
  long RegCloseKey(Hkey key) override;
  long ChangeDisplaySettingsA(const std::uint8_t* devMode, std::uint32_t flags) override;
  int GetSystemMetrics(int index) override;
  int GetDeviceCaps(int index) override;
  bool GetVersionExA(std::uint32_t& platformId) override;

  static constexpr Hwnd kProgman = 0x10010, kDefView = 0x10020, kListView = 0x10030;
  static constexpr Hwnd kWorkerW = 0x10040, kEmptyWorkerW = 0x10050, kChildWorkerW = 0x10060;
  static constexpr Hwnd kDialog = 0x20010, kDialogView = 0x20020, kDialogListView = 0x20030;
  static constexpr std::uint32_t kDialogProcessId = 5151;

 private:
  struct Window {
    Hwnd id;
    Hwnd parent;  // 0: top level
    const char* className;
    std::uint32_t processId;
  };
  // Every window there is, each parent's children in order from the front.
  std::vector<Window> desktopWindows() const;
  Hwnd findChild(Hwnd parent, Hwnd childAfter, const char* className, const char* title) const;

  bool injected(Call call);
  bool fail(std::uint32_t code);
  // The shell's own view of its memory: 0 or nullptr outside a committed buffer.
  std::uint8_t* shellBytes(Address at, std::size_t size);
  std::uint64_t shellPointer(Address at);
  void arrange();

  std::map<Call, std::pair<int, std::uint32_t>> failures_;
  std::map<Handle, std::uint32_t> processHandles_;  // handle -> access
  std::map<Address, std::vector<std::uint8_t>> memory_;
  struct OpenKey {
    std::string path;
    std::uint32_t access;
  };
  std::map<Hkey, OpenKey> keyHandles_;
  Handle nextHandle_ = 0x100;
  Address nextAddress_ = 0;
  std::uint32_t lastError_ = 0;
};

}  // namespace zaf::desktop
