// The display mode request and the routines behind the Display interface.
#include "DisplayMode.h"

#include "IconPositions.h"
#include "LittleEndian.h"

namespace zaf::desktop {
namespace {

// Reads and switches the display mode through an Os, and offers this as a Display. Each method
// forwards to a free routine that takes the Os as an argument; a mode request is packed into a
// byte record first, and the numeric answer is then mapped to a ModeChange.
class OsDisplayImpl final : public Display {
 public:
  OsDisplayImpl(Os& os, std::unique_ptr<Os> owned) : owned_(std::move(owned)), os_(os) {}
  // The desktop:: prefix is needed: the bare name would find this member, not the free routine.
  void SaveDesktopIcons() override { desktop::SaveDesktopIcons(os_); }
  void RestoreDesktopIcons() override { desktop::RestoreDesktopIcons(os_); }
  Mode RecordMode() override { return desktop::RecordMode(os_); }
  ModeChange SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t refresh) override {
    return ModeChangeOf(desktop::SetDisplayMode(os_, width, height, refresh));
  }

 private:
  // Null when the caller keeps the Os, which must then outlive this object; otherwise os_ refers
  // to the object held here.
  std::unique_ptr<Os> owned_;
  Os& os_;
};

}  // namespace

ModeChange ModeChangeOf(long result) {
  switch (result) {
    case kDispChangeSuccessful: return ModeChange::Changed;
    case kDispChangeBadMode: return ModeChange::Refused;
    default: return ModeChange::Failed;
  }
}

// The fields mask names the members that count, and the rest stay zero. Numbers go in low byte
// first: a width of 1024 becomes 00 04 00 00.
DevModeA ModeRequest(std::uint32_t width, std::uint32_t height, std::uint32_t refresh) {
  DevModeA mode{};
  putLE(mode.data() + kDmSizeAt, kDevModeSize, 2);
  putLE(mode.data() + kDmFieldsAt, kDmPelsWidth | kDmPelsHeight | kDmDisplayFrequency, 4);
  putLE(mode.data() + kDmPelsWidthAt, width, 4);
  putLE(mode.data() + kDmPelsHeightAt, height, 4);
  putLE(mode.data() + kDmDisplayFrequencyAt, refresh, 4);
  return mode;
}

long SetDisplayMode(Os& os, std::uint32_t width, std::uint32_t height, std::uint32_t refresh) {
  const DevModeA mode = ModeRequest(width, height, refresh);
  return os.ChangeDisplaySettingsA(mode.data(), kCdsUpdateRegistry);
}

Mode RecordMode(Os& os) {
  Mode mode;
  mode.OrigWidth = static_cast<std::uint16_t>(os.GetSystemMetrics(kSmCxScreen));
  mode.OrigHeight = static_cast<std::uint16_t>(os.GetSystemMetrics(kSmCyScreen));
  std::uint32_t platform = 0;
  // OrigRefresh stays 0 if the version query fails or reports another platform.
  if (os.GetVersionExA(platform) && platform == kPlatformWin32Nt) {
    mode.OrigRefresh = static_cast<std::uint16_t>(os.GetDeviceCaps(kVRefresh));
  }
  return mode;
}

std::unique_ptr<Display> OsDisplay(Os& os) { return std::make_unique<OsDisplayImpl>(os, nullptr); }

std::unique_ptr<Display> OsDisplay(std::unique_ptr<Os> os) {
  // Bound before the move, which leaves os null; the Os itself stays where it is.
  Os& ref = *os;
  return std::make_unique<OsDisplayImpl>(ref, std::move(os));
}

}  // namespace zaf::desktop
