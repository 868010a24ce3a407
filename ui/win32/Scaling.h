// Where a form lies in a window: scaled to fit, centred, the margins beside it in the form's
// colour. Every edge of the form maps to a whole window pixel by one rounding, so that
// neighbouring squares meet without a gap or an overlap at any scale.
#pragma once

#include <algorithm>
#include <cmath>

#include "Form.h"

namespace zaf::ui::win32 {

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

struct Scaling {
  double scale = 1;  // window pixels per form pixel
  double offsetX = 0, offsetY = 0;

  // The form of formWidth x formHeight as large as fits a client area of width x height.
  static Scaling Fit(int width, int height, int formWidth, int formHeight) {
    Scaling s;
    if (width <= 0 || height <= 0) return s;
    s.scale = std::min(double(width) / formWidth, double(height) / formHeight);
    s.offsetX = (width - formWidth * s.scale) / 2;
    s.offsetY = (height - formHeight * s.scale) / 2;
    return s;
  }

  int x(double formX) const { return int(std::lround(offsetX + formX * scale)); }
  int y(double formY) const { return int(std::lround(offsetY + formY * scale)); }
  // The pixels a form rectangle is drawn on.
  PixelRect edges(const Rect& r) const { return {x(r.left), y(r.top), x(r.right()), y(r.bottom())}; }
  // Every pixel a form rectangle touches, for repainting.
  PixelRect covering(const Rect& r) const {
    return {int(std::floor(offsetX + r.left * scale)) - 1, int(std::floor(offsetY + r.top * scale)) - 1,
            int(std::ceil(offsetX + r.right() * scale)) + 1, int(std::ceil(offsetY + r.bottom() * scale)) + 1};
  }
  // The form rectangle that holds every form pixel a window area shows.
  Rect formArea(const PixelRect& p) const {
    const int left = int(std::floor((p.left - offsetX) / scale)) - 1;
    const int top = int(std::floor((p.top - offsetY) / scale)) - 1;
    const int right = int(std::ceil((p.right - offsetX) / scale)) + 1;
    const int bottom = int(std::ceil((p.bottom - offsetY) / scale)) + 1;
    return {left, top, right - left, bottom - top};
  }
  // The form point at the centre of the window pixel (px, py): a press and its release on
  // one pixel always reach the same control.
  Point toForm(int px, int py) const { return {(px + 0.5 - offsetX) / scale, (py + 0.5 - offsetY) / scale}; }
};

}  // namespace zaf::ui::win32
