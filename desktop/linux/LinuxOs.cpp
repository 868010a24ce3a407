// The Linux binding: the display mode through XRandR on X11, and no shell list view.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DisplayMode.h"
#include "Os.h"
#include "Watchdog.h"
#include "XrandrScreen.h"

namespace zaf::desktop {
namespace {

constexpr std::uint32_t kErrorCallNotImplemented = 120;
constexpr long kDispChangeSuccessful = 0;
constexpr long kDispChangeFailed = -1;
constexpr long kDispChangeBadMode = -2;

std::uint32_t getU32(const std::uint8_t* at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{at[i]} << (8 * i);
  return value;
}

// Wayland gives programs no say over the mode, and its X compatibility only pretends to
// switch; without an X display there is nothing to switch either.
std::unique_ptr<XrandrScreen> openScreen() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  if ((wayland != nullptr && *wayland != '\0') || (session != nullptr && std::strcmp(session, "wayland") == 0)) {
    return nullptr;
  }
  return XrandrScreen::open(nullptr);
}

class LinuxOs final : public Os {
 public:
  // The desktop's icons are not a list view in another process here: the search finds
  // none and the icon routines stop at their first step.
  Hwnd FindWindowA(const char*, const char*) override { return 0; }
  Hwnd FindWindowExA(Hwnd, Hwnd, const char*, const char*) override { return 0; }
  std::uint32_t GetWindowThreadProcessId(Hwnd) override { return 0; }
  std::int32_t GetWindowLongA(Hwnd, int) override { return 0; }
  std::int32_t SetWindowLongA(Hwnd, int, std::int32_t) override { return 0; }
  std::intptr_t SendMessageA(Hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
  Handle OpenProcess(std::uint32_t, bool, std::uint32_t) override { return 0; }
  bool IsWow64Process(Handle, bool&) override { return false; }
  Address VirtualAllocEx(Handle, Address, std::size_t, std::uint32_t, std::uint32_t) override { return 0; }
  bool VirtualFreeEx(Handle, Address, std::size_t, std::uint32_t) override { return false; }
  bool WriteProcessMemory(Handle, Address, const void*, std::size_t, std::size_t*) override { return false; }
  bool ReadProcessMemory(Handle, Address, void*, std::size_t, std::size_t*) override { return false; }
  bool CloseHandle(Handle) override { return false; }
  std::uint32_t GetLastError() override { return kErrorCallNotImplemented; }
  std::string FormatMessageA(std::uint32_t) override { return "This function is not supported on this system."; }
  long RegDeleteKeyA(Hkey, const char*) override { return kErrorCallNotImplemented; }
  long RegCreateKeyExA(Hkey, const char*, std::uint32_t, std::uint32_t, Hkey&) override {
    return kErrorCallNotImplemented;
  }
  long RegSetValueExA(Hkey, const char*, std::uint32_t, const std::uint8_t*, std::uint32_t) override {
    return kErrorCallNotImplemented;
  }
  long RegOpenKeyExA(Hkey, const char*, std::uint32_t, std::uint32_t, Hkey&) override {
    return kErrorCallNotImplemented;
  }
  long RegEnumValueA(Hkey, std::uint32_t, char*, std::uint32_t&, std::uint32_t&, std::uint8_t*,
                     std::uint32_t&) override {
    return kErrorCallNotImplemented;
  }
  long RegCloseKey(Hkey) override { return kErrorCallNotImplemented; }

  // There is no stored user setting to update; the change lasts for the X session.
  long ChangeDisplaySettingsA(const std::uint8_t* devMode, std::uint32_t) override {
    const auto screen = openScreen();
    if (!screen) return kDispChangeFailed;
    CrtcConfig now;
    int width = 0, height = 0;
    double refresh = 0;
    if (!screen->current(now, width, height, refresh)) return kDispChangeFailed;

    const std::uint32_t fields = getU32(devMode + kDmFieldsAt);
    if ((fields & kDmPelsWidth) != 0) width = static_cast<int>(getU32(devMode + kDmPelsWidthAt));
    if ((fields & kDmPelsHeight) != 0) height = static_cast<int>(getU32(devMode + kDmPelsHeightAt));
    // As on Windows, a refresh rate of 0 or 1 leaves the choice to the system.
    int wanted = static_cast<int>(std::lround(refresh));
    if ((fields & kDmDisplayFrequency) != 0) {
      wanted = static_cast<int>(getU32(devMode + kDmDisplayFrequencyAt));
      if (wanted == 1) wanted = 0;
    }

    // The first change after a switch is the restore: the watchdog's work ends with it.
    const bool restoring = watchdog_.armed();
    CrtcConfig target;
    if (width <= 0 || height <= 0 || !screen->find(width, height, wanted, restoring ? &held_ : nullptr, target)) {
      if (restoring) watchdog_.done();
      return kDispChangeBadMode;
    }
    if (!restoring) {
      held_ = now;
      watchdog_.arm(screen->name(), held_);
    }
    const bool changed = screen->apply(target);
    if (restoring) watchdog_.done();
    return changed ? kDispChangeSuccessful : kDispChangeFailed;
  }

  int GetSystemMetrics(int index) override {
    if (index != kSmCxScreen && index != kSmCyScreen) return 0;
    const auto screen = openScreen();
    CrtcConfig now;
    int width = 0, height = 0;
    double refresh = 0;
    if (!screen || !screen->current(now, width, height, refresh)) return 0;
    return index == kSmCxScreen ? width : height;
  }

  int GetDeviceCaps(int index) override {
    if (index != kVRefresh) return 0;
    const auto screen = openScreen();
    CrtcConfig now;
    int width = 0, height = 0;
    double refresh = 0;
    if (!screen || !screen->current(now, width, height, refresh)) return 0;
    return static_cast<int>(std::lround(refresh));
  }

  // The refresh rate is known here, as on the NT family, so the recording takes it.
  bool GetVersionExA(std::uint32_t& platformId) override {
    platformId = kPlatformWin32Nt;
    return true;
  }

 private:
  Watchdog watchdog_;
  CrtcConfig held_;
};

}  // namespace

std::unique_ptr<Display> SystemDisplay() { return OsDisplay(std::make_unique<LinuxOs>()); }

}  // namespace zaf::desktop
