// Drawing a window on the page's canvas: the shell has set the form's place and scale; every
// call here is form pixels, handed to the page's 2D context.
#pragma once

#include "Form.h"

namespace zaf::ui::web {

class CanvasPainter final : public Painter {
 public:
  void fillRect(const Rect& r, Rgb color) override;
  void drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) override;
  void drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) override;
  int textWidth(std::string_view utf8, const FontDesc& font) override;
};

}  // namespace zaf::ui::web
