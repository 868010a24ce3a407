// The Win32 seam: the system calls that the display-mode and icon routines make, one method per
// call. The Win32 binding passes them through; the simulation (sim/) answers them for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zaf::desktop {

using Hwnd = std::uintptr_t;    // 0: no window
using Handle = std::uintptr_t;  // 0: no handle
using Hkey = std::uintptr_t;    // 0: no key
using Address = std::uint64_t;  // an address in another process's memory; 0: none

// The values the routines pass; they are the system's own numbers.
inline constexpr Hkey kHkeyCurrentUser = 0x80000001;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorMoreData = 234;
inline constexpr long kErrorNoMoreItems = 259;

inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kVRefresh = 116;
inline constexpr std::uint32_t kPlatformWin32Nt = 2;

inline constexpr std::size_t kDevModeSize = 156;

class Os {
 public:
  virtual ~Os() = default;

  // Windows. A null class or title matches any.
  virtual Hwnd FindWindowA(const char* className, const char* title) = 0;
  virtual Hwnd FindWindowExA(Hwnd parent, Hwnd childAfter, const char* className, const char* title) = 0;
  // The id of the process that owns the window; 0 when there is none.
  virtual std::uint32_t GetWindowThreadProcessId(Hwnd window) = 0;
  virtual std::int32_t GetWindowLongA(Hwnd window, int index) = 0;
  virtual std::int32_t SetWindowLongA(Hwnd window, int index, std::int32_t value) = 0;
  // Waits until the window's thread has answered.
  virtual std::intptr_t SendMessageA(Hwnd window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) = 0;

  // Another process's memory. A failure returns 0 or false and leaves its code for GetLastError.
  virtual Handle OpenProcess(std::uint32_t access, bool inheritHandle, std::uint32_t processId) = 0;
  // wow64: the process runs as a 32-bit program on a 64-bit system.
  virtual bool IsWow64Process(Handle process, bool& wow64) = 0;
  virtual Address VirtualAllocEx(Handle process, Address address, std::size_t size, std::uint32_t allocationType,
                                 std::uint32_t protect) = 0;
  virtual bool VirtualFreeEx(Handle process, Address address, std::size_t size, std::uint32_t freeType) = 0;
  virtual bool WriteProcessMemory(Handle process, Address target, const void* source, std::size_t size,
                                  std::size_t* written) = 0;
  virtual bool ReadProcessMemory(Handle process, Address source, void* target, std::size_t size,
                                 std::size_t* read) = 0;
  virtual bool CloseHandle(Handle handle) = 0;
  virtual std::uint32_t GetLastError() = 0;
  // The system's description of an error code, as FormatMessageA gives it.
  virtual std::string FormatMessageA(std::uint32_t code) = 0;

  // The registry. Each returns a system error code, kErrorSuccess on success.
  virtual long RegDeleteKeyA(Hkey key, const char* subKey) = 0;
  virtual long RegCreateKeyExA(Hkey key, const char* subKey, std::uint32_t options, std::uint32_t desired,
                               Hkey& result) = 0;
  virtual long RegSetValueExA(Hkey key, const char* valueName, std::uint32_t type, const std::uint8_t* data,
                              std::uint32_t size) = 0;
  virtual long RegOpenKeyExA(Hkey key, const char* subKey, std::uint32_t options, std::uint32_t desired,
                             Hkey& result) = 0;
  // nameSize: room in name on entry (with the zero), characters stored on return (without it);
  // dataSize: room in data on entry, bytes stored on return.
  virtual long RegEnumValueA(Hkey key, std::uint32_t index, char* name, std::uint32_t& nameSize, std::uint32_t& type,
                             std::uint8_t* data, std::uint32_t& dataSize) = 0;
  virtual long RegCloseKey(Hkey key) = 0;

  // The display. devMode: a DEVMODEA record of kDevModeSize bytes.
  virtual long ChangeDisplaySettingsA(const std::uint8_t* devMode, std::uint32_t flags) = 0;
  virtual int GetSystemMetrics(int index) = 0;
  // Of the screen's device context.
  virtual int GetDeviceCaps(int index) = 0;
  // False when the call fails; platformId is OSVERSIONINFOA's dwPlatformId.
  virtual bool GetVersionExA(std::uint32_t& platformId) = 0;
};

}  // namespace zaf::desktop
