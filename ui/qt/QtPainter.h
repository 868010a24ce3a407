// The window layer's Painter over QPainter: pictures at the device scale, plain text.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPixmap>

#include "Form.h"

namespace zaf::ui::qt {

// The fonts of the design, by the metric-compatible families we ship with.
QFont FontOf(const FontDesc& font);

// A stored picture rendered for scale device pixels per form pixel, with
// devicePixelRatio = scale; null for Art::None.
QPixmap PixmapOf(Picture picture, qreal scale, bool whiteTransparent);

class QtPainter final : public Painter {
 public:
  // painter: already scaled to form pixels; deviceScale: device pixels per form pixel.
  QtPainter(QPainter& painter, qreal deviceScale) : painter_(painter), deviceScale_(deviceScale) {}

  void fillRect(const Rect& r, Rgb color) override;
  void drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) override;
  void drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) override;
  int textWidth(std::string_view utf8, const FontDesc& font) override;

 private:
  QPainter& painter_;
  qreal deviceScale_;
};

}  // namespace zaf::ui::qt
