// The main window on a small touch screen: where its side panel and its board go (the board as
// large as the screen allows), the board's view that a finger zooms and pans, and what the
// fingers mean (a tap is a click; a drag pans and a pinch zooms, and neither reveals anything).
// A front end passes its touches in device pixels and carries out what these rules say; on a
// large screen the window is laid out whole, as everywhere else.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "Fit.h"
#include "Geometry.h"

namespace zaf::ui {

// A part of the main form shown on its own place of the screen.
struct Piece {
  Rect form;           // the part of the form, in form pixels
  PixelRect screen;    // where it lies, in device pixels
  Fit fit;             // how it lies there, before any zoom
  bool board = false;  // the board's part, which a finger zooms and pans
};

// The screen of width x height device pixels, ratio device pixels a CSS pixel. Where a field
// of the whole form would be a finger's width or more, the form is laid out whole (one piece,
// as Fit::Of lays it). On a smaller screen the board and the side panel are laid out apart:
// in portrait the board across the screen's width above the panel, in landscape the panel
// beside the board, each as large as it can be.
std::vector<Piece> LayOutMain(int width, int height, double ratio);
// The same into parts, allocating nothing (for the page, which holds the rule alone): how many.
std::size_t LayOutMain(int width, int height, double ratio, std::array<Piece, 2>& parts);

// A small window of formWidth x formHeight over the main window on that screen, in its middle.
// Where the whole form is laid out, at the main window's scale (SmallWindow); on a smaller
// screen as large as the screen holds with a little room around it, so that its words and
// buttons are as readable as the split board's, never smaller than at the main scale.
PixelRect SmallWindowOn(int formWidth, int formHeight, int width, int height, double ratio);

// The board's view: zoom 1 shows the board's piece as laid out; larger zooms show a part of
// it, which a pan moves, never past the board's edges.
class BoardView {
 public:
  // The piece the view shows; the zoom goes back to 1. ratio: device pixels a CSS pixel.
  void place(const Piece& piece, double ratio);

  // Where the board lies now: the piece's fit, zoomed and panned.
  Fit fit() const;
  double zoom() const { return zoom_; }
  // The zoom at which a field is 40 CSS pixels wide, what a fingertip hits; never below 1.
  double readableZoom() const;

  // Two fingers moved apart by factor around the device point (x, y), which keeps the form
  // point under it.
  void pinch(double x, double y, double factor);
  // A finger dragged the board by (dx, dy) device pixels.
  void pan(double dx, double dy);
  // A double tap at (x, y): in to the readable zoom around it, or from there back out to 1.
  void doubleTap(double x, double y);
  // The keyboard's cursor went to the form's area: the view pans as little as brings it whole
  // into sight, the zoom staying. False when it was in sight already.
  bool show(const Rect& area);

 private:
  void zoomAround(double x, double y, double zoom);
  void keepInside();

  Piece piece_;
  double ratio_ = 1;
  double zoom_ = 1;
  double centreX_ = 0, centreY_ = 0;  // the form point in the middle of the piece's place
};

// What the fingers on the screen mean, from their downs, moves and ups in device pixels and
// milliseconds.
class Gestures {
 public:
  struct Act {
    enum Kind { Tap, DoubleTap, Pan, Pinch } kind;
    double x = 0, y = 0;    // where (a pinch: the fingers' middle)
    double dx = 0, dy = 0;  // a pan's move
    double factor = 1;      // a pinch's
  };
  // ratio: device pixels a CSS pixel, for the distances a finger may stray.
  explicit Gestures(double ratio = 1) : ratio_(ratio) {}
  void setRatio(double ratio) { ratio_ = ratio; }

  std::vector<Act> down(int finger, double x, double y, double milliseconds);
  std::vector<Act> move(int finger, double x, double y);
  // A finger lifted: a tap when it was the only one and strayed no farther than a tap may;
  // the second tap near the first, soon after it, is a double tap.
  std::vector<Act> up(int finger, double x, double y, double milliseconds);
  // The touches were taken away (the system's own gesture): nothing they did counts.
  void cancel();

  // Within a tap, a finger may stray this far (CSS pixels); a double tap's second tap comes
  // this soon and this near the first.
  static constexpr double kTapSlop = 10;
  static constexpr double kDoubleTapMilliseconds = 350;
  static constexpr double kDoubleTapSlop = 30;

 private:
  struct Finger {
    double startX, startY, x, y;
  };
  std::map<int, Finger> fingers_;
  bool moved_ = false;    // this touch panned or pinched: its lift is no tap
  double ratio_;
  std::optional<std::pair<double, double>> lastTapAt_;
  double lastTapTime_ = -1e9;
};

}  // namespace zaf::ui
