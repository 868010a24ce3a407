// Where a form lies in a window: scaled to fit, centred, the margins beside it in the form's
// colour. Every front end maps window pixels to form points through this one type, so that
// the same pixel reaches the same control on every platform.
#pragma once

#include <algorithm>
#include <cmath>

#include "Geometry.h"

namespace zaf::ui {

struct Fit {
  double scale = 1;  // window pixels per form pixel
  double offsetX = 0, offsetY = 0;

  // The form of formWidth x formHeight as large as fits a window of width x height; an
  // empty window (minimised) keeps scale 1.
  static Fit Of(double width, double height, int formWidth, int formHeight) {
    Fit f;
    if (width <= 0 || height <= 0 || formWidth <= 0 || formHeight <= 0) return f;
    f.scale = std::min(width / formWidth, height / formHeight);
    f.offsetX = (width - formWidth * f.scale) / 2;
    f.offsetY = (height - formHeight * f.scale) / 2;
    return f;
  }

  // Every edge of the form maps to a whole window pixel by one rounding, so that
  // neighbouring squares meet without a gap or an overlap at any scale.
  int x(double formX) const { return static_cast<int>(std::lround(offsetX + formX * scale)); }
  int y(double formY) const { return static_cast<int>(std::lround(offsetY + formY * scale)); }
  // The pixels a form rectangle is drawn on.
  PixelRect edges(const Rect& r) const { return {x(r.left), y(r.top), x(r.right()), y(r.bottom())}; }
  // Every pixel a form rectangle touches, with one to spare for smoothed edges: what a
  // change of it must repaint.
  PixelRect covering(const Rect& r) const {
    return {static_cast<int>(std::floor(offsetX + r.left * scale)) - 1,
            static_cast<int>(std::floor(offsetY + r.top * scale)) - 1,
            static_cast<int>(std::ceil(offsetX + r.right() * scale)) + 1,
            static_cast<int>(std::ceil(offsetY + r.bottom() * scale)) + 1};
  }
  // The form rectangle that holds every form pixel a window area shows.
  Rect formArea(const PixelRect& p) const {
    const int left = static_cast<int>(std::floor((p.left - offsetX) / scale)) - 1;
    const int top = static_cast<int>(std::floor((p.top - offsetY) / scale)) - 1;
    const int right = static_cast<int>(std::ceil((p.right - offsetX) / scale)) + 1;
    const int bottom = static_cast<int>(std::ceil((p.bottom - offsetY) / scale)) + 1;
    return {left, top, right - left, bottom - top};
  }
  // The form point at the centre of the window pixel that holds (px, py): a press and its
  // release on one pixel always reach the same control.
  Point toForm(double px, double py) const {
    return {(std::floor(px) + 0.5 - offsetX) / scale, (std::floor(py) + 0.5 - offsetY) / scale};
  }
};

}  // namespace zaf::ui
