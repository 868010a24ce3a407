// The window layer's Painter over GDI: a form drawn scaled into a window's back buffer, with
// the stored pictures and the design's fonts.
#pragma once

#include "Win32.h"

#include <map>
#include <tuple>

#include "ArtNames.h"
#include "Form.h"
#include "Pictures.h"
#include "Fit.h"

namespace zaf::ui::win32 {

// The design's fonts at a character height in window pixels, by their face names; Times New
// Roman and Arial ask for the Central European character set, as the design does.
class Fonts {
 public:
  Fonts() = default;
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  HFONT get(const FontDesc& font, double scale);
  void clear();

 private:
  std::map<std::tuple<Face, int, bool, bool>, HFONT> fonts_;
};

class GdiPainter final : public Painter {
 public:
  // dc: the back buffer, already clipped to what is repainted; the painter keeps every
  // drawing inside the form's own rectangle as well.
  GdiPainter(HDC dc, const Fit& scaling, const FormDesc& form, Pictures& pictures, Fonts& fonts);
  ~GdiPainter() override;
  GdiPainter(const GdiPainter&) = delete;
  GdiPainter& operator=(const GdiPainter&) = delete;

  void fillRect(const Rect& r, Rgb color) override;
  void drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) override;
  void drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) override;
  int textWidth(std::string_view utf8, const FontDesc& font) override;

 private:
  HDC dc_;
  HDC pictureDc_ = nullptr;  // holds a picture while it is copied; made for the first one
  Fit scaling_;
  PixelRect form_;
  Pictures& pictures_;
  Fonts& fonts_;
};

}  // namespace zaf::ui::win32
