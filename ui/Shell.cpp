// The windows' places on the screen.
#include "Shell.h"

#include <algorithm>
#include <cmath>

namespace zaf::ui {
namespace {

// Works out window rectangles from the desk's sizes and moves no window itself. MainPlace
// remembers the present placement and the last windowed rectangle; start() sets the first
// placement, and toggle() and follow() then switch it between full screen and window, each saving
// the window's rectangle on the way into the full screen.
constexpr int kDesignWidth = 1014, kDesignHeight = 674;  // the main window's design client area
constexpr int kMainFormWidth = 1024, kMainFormHeight = 768;  // what the main window shows

}  // namespace

PixelRect Centred(const PixelRect& area, int width, int height) {
  const int left = area.left + (area.width() - width) / 2;
  const int top = area.top + (area.height() - height) / 2;
  return {left, top, left + width, top + height};
}

Placement OrdinaryWindow(const Desk& desk) {
  // The tighter side decides: a work area of 1000 x 700 gives 900 / 1024 = 0.879 and 630 / 768 =
  // 0.820, so the window is 840 x 630.
  const double s = std::min(1.0, std::min(desk.work.width() * 0.9 / kMainFormWidth, desk.work.height() * 0.9 / kMainFormHeight));
  const int width = static_cast<int>(std::lround(kMainFormWidth * s));
  const int height = static_cast<int>(std::lround(kMainFormHeight * s));
  return {Frame::Resizable, Centred(desk.work, width, height)};
}

PixelRect SmallWindow(int formWidth, int formHeight, const PixelRect& mainClient, const Desk& desk) {
  const double mainScale = Fit::Of(mainClient.width(), mainClient.height(), kMainFormWidth, kMainFormHeight).scale;
  const int width = static_cast<int>(std::lround(formWidth * mainScale));
  const int height = static_cast<int>(std::lround(formHeight * mainScale));
  return Centred(desk.work, width, height);
}

Placement MainPlace::start(const Options& options, bool tookOverDisplay, const Desk& desk) {
  if (options.windowed) now_ = OrdinaryWindow(desk);
  else if (tookOverDisplay) now_ = {Frame::None, desk.screen};
  else now_ = {Frame::Fixed, Centred(desk.work, kDesignWidth, kDesignHeight)};
  return now_;
}

Placement MainPlace::toggle(const Desk& desk, const PixelRect& clientNow) {
  if (now_.fullScreen()) {
    now_ = windowed_.empty() ? OrdinaryWindow(desk) : Placement{Frame::Resizable, windowed_};
  } else {
    // Saved before now_ is overwritten, since the fallback for an empty clientNow is the client
    // area still held there.
    windowed_ = clientNow.empty() ? now_.client : clientNow;
    now_ = {Frame::None, desk.screen};
  }
  return now_;
}

void MainPlace::follow(bool fullScreen, const Desk& desk, const PixelRect& clientNow) {
  // A report of the state already held must change nothing: after toggle() has gone full screen,
  // going on would store the full screen's own rectangle as the window to return to.
  if (fullScreen == now_.fullScreen()) return;
  if (fullScreen) {
    windowed_ = clientNow.empty() ? now_.client : clientNow;
    now_ = {Frame::None, desk.screen};
  } else {
    now_ = {Frame::Resizable, clientNow.empty() ? OrdinaryWindow(desk).client : clientNow};
  }
}

}  // namespace zaf::ui
