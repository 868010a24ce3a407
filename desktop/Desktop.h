// What the main window asks of the player's machine: the display mode and the desktop icons.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
namespace zaf::desktop {
// "System Error.  Code: %d.\n<description>" or "A call to an OS function failed".
class SystemError : public std::runtime_error { public: using std::runtime_error::runtime_error; };
struct Mode { std::uint16_t OrigWidth = 0, OrigHeight = 0, OrigRefresh = 0; };
// What became of a request for a display mode, on every platform alike.
enum class ModeChange {
  Changed,  // the display now runs that mode
  Refused,  // the display offers no such mode; it is left as it was
  Failed,   // the display could not be switched at all (none to switch, or the system said no)
};
// The name of a result, for messages and tests.
const char* NameOf(ModeChange change);
// What the main window's create and close handlers call, in this order:
// create: SaveDesktopIcons(); RecordMode(); SetDisplayMode(1024, 768, 70);
// close:  SetDisplayMode(orig...); RestoreDesktopIcons().
class Display {
 public:
  virtual ~Display() = default;
  virtual void SaveDesktopIcons() = 0;      // throws SystemError
  virtual void RestoreDesktopIcons() = 0;   // throws SystemError
  virtual Mode RecordMode() = 0;
  // A refused mode is not an error: the game goes on at the display's own mode.
  virtual ModeChange SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t refresh) = 0;
};
// The platform's binding, chosen by CMake and linked as zaf_desktop (Linux: XRandR on X11,
// no desktop icons; Win32: the routines over the real calls; elsewhere: RefusingDisplay).
std::unique_ptr<Display> SystemDisplay();
// Refuses every request and touches nothing (tests, and platforms without a display mode).
std::unique_ptr<Display> RefusingDisplay();
}  // namespace zaf::desktop
