// The Win32 binding: every call goes to the system as it stands.
#define NOMINMAX
#include <windows.h>

#include <cstring>

#include "DisplayMode.h"
#include "Os.h"
#include "Watchdog.h"

namespace zaf::desktop {
namespace {

// Mode requests arrive as raw bytes and are copied whole into a DEVMODEA, so a different size
// would shift fields or read past the request.
static_assert(sizeof(DEVMODEA) == kDevModeSize);
// Five 4-byte fields and a 128-character string make 148 bytes; GetVersionExA tells the
// structure's layout by the size it is given.
static_assert(sizeof(OSVERSIONINFOA) == 148);

HWND hwnd(Hwnd w) { return reinterpret_cast<HWND>(w); }
Hwnd id(HWND w) { return reinterpret_cast<Hwnd>(w); }
HANDLE handle(Handle h) { return reinterpret_cast<HANDLE>(h); }
void* pointer(Address a) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(a)); }
// The predefined root is translated by value; any other key is a real handle that an earlier
// create or open returned.
HKEY hkey(Hkey k) { return k == kHkeyCurrentUser ? HKEY_CURRENT_USER : reinterpret_cast<HKEY>(k); }

class Win32Os final : public Os {
 public:
  // The leading :: matters throughout this class: without it the name would find the member
  // itself, not the system's function.
  Hwnd FindWindowA(const char* className, const char* title) override { return id(::FindWindowA(className, title)); }
  Hwnd FindWindowExA(Hwnd parent, Hwnd childAfter, const char* className, const char* title) override {
    return id(::FindWindowExA(hwnd(parent), hwnd(childAfter), className, title));
  }
  std::uint32_t GetWindowThreadProcessId(Hwnd window) override {
    // Stays 0 when the system reports no process, for example for a window that has gone.
    DWORD processId = 0;
    ::GetWindowThreadProcessId(hwnd(window), &processId);
    return processId;
  }
  std::int32_t GetWindowLongA(Hwnd window, int index) override { return ::GetWindowLongA(hwnd(window), index); }
  std::int32_t SetWindowLongA(Hwnd window, int index, std::int32_t value) override {
    return ::SetWindowLongA(hwnd(window), index, value);
  }
  // Waits until the window has handled the message. The list view's own messages are not
  // marshalled, so a pointer in lParam must be an address in the window's process.
  std::intptr_t SendMessageA(Hwnd window, std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override {
    return ::SendMessageA(hwnd(window), msg, wParam, lParam);
  }

  Handle OpenProcess(std::uint32_t access, bool inheritHandle, std::uint32_t processId) override {
    return reinterpret_cast<Handle>(::OpenProcess(access, inheritHandle ? TRUE : FALSE, processId));
  }
  bool IsWow64Process(Handle process, bool& wow64) override {
    BOOL result = FALSE;
    if (!::IsWow64Process(handle(process), &result)) return false;
    // Written only on success; after a failure the caller's variable keeps its old value.
    wow64 = result != FALSE;
    return true;
  }
  Address VirtualAllocEx(Handle process, Address address, std::size_t size, std::uint32_t allocationType,
                         std::uint32_t protect) override {
    // A failed allocation gives a null pointer and so address 0, which RemoteMemory tests for.
    return reinterpret_cast<std::uintptr_t>(
        ::VirtualAllocEx(handle(process), pointer(address), size, allocationType, protect));
  }
  bool VirtualFreeEx(Handle process, Address address, std::size_t size, std::uint32_t freeType) override {
    // With kMemRelease the size must be 0, since the system releases the whole reservation.
    return ::VirtualFreeEx(handle(process), pointer(address), size, freeType) != FALSE;
  }
  bool WriteProcessMemory(Handle process, Address target, const void* source, std::size_t size,
                          std::size_t* written) override {
    // Counted in a local because the caller may pass null for written; the count is handed over
    // even when the call fails.
    SIZE_T done = 0;
    const BOOL ok = ::WriteProcessMemory(handle(process), pointer(target), source, size, &done);
    if (written != nullptr) *written = done;
    return ok != FALSE;
  }
  bool ReadProcessMemory(Handle process, Address source, void* target, std::size_t size, std::size_t* read) override {
    SIZE_T done = 0;
    const BOOL ok = ::ReadProcessMemory(handle(process), pointer(source), target, size, &done);
    if (read != nullptr) *read = done;
    return ok != FALSE;
  }
  bool CloseHandle(Handle h) override { return ::CloseHandle(handle(h)) != FALSE; }
  std::uint32_t GetLastError() override { return ::GetLastError(); }
  std::string FormatMessageA(std::uint32_t code) override {
    char text[1024];
    // Inserts are ignored because no arguments are supplied for them. On failure the length is 0
    // and the result an empty string.
    const DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                          0, text, sizeof text, nullptr);
    return std::string(text, length);
  }

  long RegDeleteKeyA(Hkey key, const char* subKey) override { return ::RegDeleteKeyA(hkey(key), subKey); }
  long RegCreateKeyExA(Hkey key, const char* subKey, std::uint32_t options, std::uint32_t desired,
                       Hkey& result) override {
    HKEY created = nullptr;
    const LONG status =
        ::RegCreateKeyExA(hkey(key), subKey, 0, nullptr, options, desired, nullptr, &created, nullptr);
    // Overwritten on failure too, so the caller must go by the status.
    result = reinterpret_cast<Hkey>(created);
    return status;
  }
  long RegSetValueExA(Hkey key, const char* valueName, std::uint32_t type, const std::uint8_t* data,
                      std::uint32_t size) override {
    return ::RegSetValueExA(hkey(key), valueName, 0, type, data, size);
  }
  long RegOpenKeyExA(Hkey key, const char* subKey, std::uint32_t options, std::uint32_t desired,
                     Hkey& result) override {
    HKEY opened = nullptr;
    const LONG status = ::RegOpenKeyExA(hkey(key), subKey, options, desired, &opened);
    result = reinterpret_cast<Hkey>(opened);
    return status;
  }
  long RegEnumValueA(Hkey key, std::uint32_t index, char* name, std::uint32_t& nameSize, std::uint32_t& type,
                     std::uint8_t* data, std::uint32_t& dataSize) override {
    // Both sizes go in as capacities and come back as lengths; the name's length leaves out its
    // terminating null.
    DWORD nameLength = nameSize, valueType = 0, dataLength = dataSize;
    const LONG status =
        ::RegEnumValueA(hkey(key), index, name, &nameLength, nullptr, &valueType, data, &dataLength);
    nameSize = nameLength;
    type = valueType;
    dataSize = dataLength;
    return status;
  }
  long RegCloseKey(Hkey key) override { return ::RegCloseKey(hkey(key)); }

  // The first change is the switch: a helper holding the mode in force is started before it.
  // The change after a switch is the restore: the helper's work ends with it.
  long ChangeDisplaySettingsA(const std::uint8_t* devMode, std::uint32_t flags) override {
    // Taken before arm() can change it. On the first switch it is false and the helper stays; read
    // after arming, it would be true and dismiss the helper at once.
    const bool restoring = watchdog_.armed();
    if (!restoring && !watched_) {
      // Set before the attempt, so a failed start is not repeated: a later call would record the
      // switched mode as the one to put back.
      watched_ = true;
      DEVMODEA now{};
      // The system requires the structure's size to be filled in before the call.
      now.dmSize = sizeof now;
      // Without the helper the game goes on as designed: the restore at close still runs.
      if (::EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &now)) {
        watchdog_.arm(now.dmPelsWidth, now.dmPelsHeight, now.dmDisplayFrequency);
      }
    }
    // A copy gives the system an aligned, writable structure in place of the caller's const bytes.
    DEVMODEA mode;
    std::memcpy(&mode, devMode, sizeof mode);
    const long result = ::ChangeDisplaySettingsA(&mode, flags);
    // A refused switch changed nothing, so there is nothing for the helper to put back.
    if (restoring || result != DISP_CHANGE_SUCCESSFUL) watchdog_.done();
    return result;
  }
  int GetSystemMetrics(int index) override { return ::GetSystemMetrics(index); }
  // The screen's device context: the refresh rate is the display's, whatever window asks.
  int GetDeviceCaps(int index) override {
    HDC screen = ::GetDC(nullptr);
    const int value = ::GetDeviceCaps(screen, index);
    ::ReleaseDC(nullptr, screen);
    return value;
  }
  bool GetVersionExA(std::uint32_t& platformId) override {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // On failure platformId is left as the caller set it.
    if (!::GetVersionExA(&info)) return false;
    platformId = info.dwPlatformId;
    return true;
  }

 private:
  // Destroying this object while still armed closes the pipe without the done word, which makes
  // the helper restore the mode.
  Watchdog watchdog_;
  bool watched_ = false;  // a helper has been asked for once; the game switches once per run
};

}  // namespace

// The display takes ownership of the binding, and with it the watchdog's lifetime.
std::unique_ptr<Display> SystemDisplay() { return OsDisplay(std::make_unique<Win32Os>()); }

}  // namespace zaf::desktop
