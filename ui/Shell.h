// Where the game's windows go on the player's screen: the main window full screen, as an
// ordinary window or at its design size, F11 between full screen and a window, and the small
// windows in the middle of the desk at the main window's scale. Every front end places its
// windows by these rules and only carries them out.
#pragma once

#include <cstdint>

#include "Fit.h"
#include "Options.h"

namespace zaf::ui {

// The screen the game runs on, in the window system's pixels: all of it, and the part that
// windows may take (without panels and task bars).
struct Desk {
  PixelRect screen;
  PixelRect work;
};

enum class Frame : std::uint8_t {
  None,       // full screen: no border, covers the screen
  Resizable,  // an ordinary window the player may move and size
  Fixed,      // the design's bordered window
};

// Where the main window's client area goes, and how it is framed.
struct Placement {
  Frame frame = Frame::None;
  PixelRect client;
  bool fullScreen() const { return frame == Frame::None; }
  friend constexpr bool operator==(const Placement&, const Placement&) = default;
};

// A client area of width x height in the middle of area; an odd pixel left over goes right
// and down, so 400 wide on 1024 starts at 312.
PixelRect Centred(const PixelRect& area, int width, int height);

// As large as the desk comfortably holds (90 %), in the form's shape, never above the design
// size, in the middle of the desk.
Placement OrdinaryWindow(const Desk& desk);

// A small window whose form is width x height, at the scale of the main window whose client
// area is mainClient (1 when it has none yet), in the middle of the desk.
PixelRect SmallWindow(int width, int height, const PixelRect& mainClient, const Desk& desk);

// The main window's place through a run: where it starts, and F11.
class MainPlace {
 public:
  // The display taken over: the whole screen. Asked for a window: an ordinary one. The
  // display left alone because the icons could not be saved: the design's window, 1014 x 674.
  Placement start(const Options& options, bool tookOverDisplay, const Desk& desk);
  // F11: from the full screen back to the window the player had (an ordinary one if there
  // was none), from any window to the full screen. clientNow: where the window is now, as
  // the player may have moved or sized it.
  Placement toggle(const Desk& desk, const PixelRect& clientNow);
  // The window system took the window into the full screen or out of it by itself (a
  // browser's own Escape): the place follows, so that the next F11 goes the other way.
  void follow(bool fullScreen, const Desk& desk, const PixelRect& clientNow);
  const Placement& now() const { return now_; }

 private:
  Placement now_;
  PixelRect windowed_;  // the last window before the full screen; empty for none
};

}  // namespace zaf::ui
