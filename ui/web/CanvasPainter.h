// Drawing a window on the page's canvas: form pixels mapped to the canvas's device pixels by
// the window's fit, every edge snapped by it, cut at the area being repainted. The page only
// carries out what it is told: which file to draw from and where, which text in which font.
#pragma once

#include <string>

#include "ArtNames.h"
#include "Fit.h"
#include "Form.h"

namespace zaf::ui::web {

class CanvasPainter final : public Painter {
 public:
  // The window's client area starts at device pixel (left, top); only area is painted.
  CanvasPainter(const Fit& fit, int left, int top, const PixelRect& area);
  ~CanvasPainter() override;
  CanvasPainter(const CanvasPainter&) = delete;
  CanvasPainter& operator=(const CanvasPainter&) = delete;

  void fillRect(const Rect& r, Rgb color) override;
  // The rules are the page's text, not a picture: main.cpp shows and hides them.
  void drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) override;
  void drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) override;
  int textWidth(std::string_view utf8, const FontDesc& font) override;

  // What the pointer shows over a window: the hand cursor, and the tooltip ("" for none).
  static void pointerLooks(bool hand, const std::string& tooltip);

 private:
  PixelRect device(const Rect& r) const;

  Fit fit_;
  int left_, top_;
};

}  // namespace zaf::ui::web
