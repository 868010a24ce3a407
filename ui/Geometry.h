// Rectangles and points of the window layer: on a form, in form pixels; in a window or on
// the screen, in the window system's pixels.
#pragma once

#include <algorithm>

namespace zaf::ui {

// A rectangle on a form, in form pixels.
struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
  bool contains(double x, double y) const { return x >= left && x < right() && y >= top && y < bottom(); }
  bool intersects(const Rect& o) const {
    return left < o.right() && o.left < right() && top < o.bottom() && o.top < bottom();
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A point on the form, in form pixels; a front end passes the centre of the window pixel
// under the mouse, so that a press and a release on one pixel always meet the same control.
struct Point {
  double x = 0, y = 0;
};

// A rectangle in window pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

inline PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

}  // namespace zaf::ui
