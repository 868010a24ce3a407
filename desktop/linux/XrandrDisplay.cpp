// The Linux display: the mode through XRandR on one X connection held for the display's life,
// a watchdog child while the mode is switched, and no desktop icons to keep.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "Desktop.h"
#include "Watchdog.h"
#include "XrandrScreen.h"

namespace zaf::desktop {
namespace {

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

bool fitsInt(std::uint32_t value) { return value <= static_cast<std::uint32_t>(std::numeric_limits<int>::max()); }

class XrandrDisplay final : public Display {
 public:
  XrandrDisplay() : screen_(openScreen()) {}

  // The desktop's icons are no list view in another process here: nothing to save or move.
  void SaveDesktopIcons() override {}
  void RestoreDesktopIcons() override {}

  // The refresh rate is known here, as on the NT family, so the recording takes it.
  Mode RecordMode() override {
    Mode mode;
    CrtcConfig now;
    int width = 0, height = 0;
    double refresh = 0;
    if (!screen_ || !screen_->current(now, width, height, refresh)) return mode;
    mode.OrigWidth = static_cast<std::uint16_t>(width);
    mode.OrigHeight = static_cast<std::uint16_t>(height);
    mode.OrigRefresh = static_cast<std::uint16_t>(std::lround(refresh));
    return mode;
  }

  // There is no stored user setting to update; the change lasts for the X session.
  ModeChange SetDisplayMode(std::uint32_t width, std::uint32_t height, std::uint32_t refresh) override {
    if (!screen_) return ModeChange::Failed;
    CrtcConfig now;
    int nowWidth = 0, nowHeight = 0;
    double nowRefresh = 0;
    if (!screen_->current(now, nowWidth, nowHeight, nowRefresh)) return ModeChange::Failed;

    // As on Windows, a refresh rate of 0 or 1 leaves the choice to the system; one past
    // any int matches no mode.
    const int wanted = refresh <= 1 ? 0 : fitsInt(refresh) ? static_cast<int>(refresh) : -1;
    // The first change after a switch is the restore: it prefers the exact configuration
    // held from before the switch, and the watchdog's work ends with it, made or refused.
    const bool restoring = held_.has_value();
    CrtcConfig target;
    const bool found = width > 0 && height > 0 && fitsInt(width) && fitsInt(height) && wanted >= 0 &&
                       screen_->find(static_cast<int>(width), static_cast<int>(height), wanted,
                                     restoring ? &*held_ : nullptr, target);
    if (!found) {
      if (restoring) standDown();
      return ModeChange::Refused;
    }
    if (!restoring) {
      held_ = now;
      // Without a watchdog the game goes on as designed: its own restore at close still runs.
      watchdog_.arm(screen_->name(), *held_);
    }
    const bool changed = screen_->apply(target);
    if (restoring) standDown();
    return changed ? ModeChange::Changed : ModeChange::Failed;
  }

 private:
  void standDown() {
    held_.reset();
    watchdog_.done();
  }

  std::unique_ptr<XrandrScreen> screen_;  // none: Wayland, or no X display with RandR 1.2
  std::optional<CrtcConfig> held_;        // the configuration before the switch, until the restore
  Watchdog watchdog_;
};

}  // namespace

std::unique_ptr<Display> SystemDisplay() { return std::make_unique<XrandrDisplay>(); }

}  // namespace zaf::desktop
