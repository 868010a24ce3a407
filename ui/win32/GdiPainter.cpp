// Drawing a form with GDI: rectangles with the DC brush, pictures as prepared DIBs, and text
// with DrawTextW, which never reads "&" as a mnemonic here (DT_NOPREFIX) nor any markup.
#include "GdiPainter.h"

#include <cmath>

#include "Text.h"

namespace zaf::ui::win32 {
namespace {

COLORREF Colour(Rgb c) { return RGB(c.r, c.g, c.b); }

// Draws inside one more clip rectangle, then puts the DC's clip back.
class ClipTo {
 public:
  ClipTo(HDC dc, const PixelRect& r) : dc_(dc), saved_(::SaveDC(dc)) {
    ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
  ~ClipTo() { ::RestoreDC(dc_, saved_); }
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;

 private:
  HDC dc_;
  int saved_;
};

}  // namespace

Fonts::~Fonts() { clear(); }

HFONT Fonts::get(const FontDesc& font, double scale) {
  const int height = std::max(1, int(std::lround(font.height * scale)));
  const auto key = std::make_tuple(font.face, height, font.bold, font.italic);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  LOGFONTW lf{};
  lf.lfHeight = -height;  // the character height, as the design gives it
  lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.italic ? TRUE : FALSE;
  lf.lfCharSet = static_cast<BYTE>(font.face == Face::MsSansSerif ? DEFAULT_CHARSET : EASTEUROPE_CHARSET);
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = CLEARTYPE_QUALITY;
  lf.lfPitchAndFamily = static_cast<BYTE>(DEFAULT_PITCH | (font.face == Face::TimesNewRoman ? FF_ROMAN : FF_SWISS));
  const std::wstring face = Wide(FaceName(font.face));
  face.copy(lf.lfFaceName, LF_FACESIZE - 1);
  HFONT made = ::CreateFontIndirectW(&lf);
  fonts_.emplace(key, made);
  return made;
}

void Fonts::clear() {
  for (auto& [key, font] : fonts_)
    if (font != nullptr) ::DeleteObject(font);
  fonts_.clear();
}

GdiPainter::GdiPainter(HDC dc, const Fit& scaling, const FormDesc& form, Pictures& pictures, Fonts& fonts)
    : dc_(dc),
      scaling_(scaling),
      form_(scaling.edges({0, 0, form.width, form.height})),
      pictures_(pictures),
      fonts_(fonts) {}

GdiPainter::~GdiPainter() {
  if (pictureDc_ != nullptr) ::DeleteDC(pictureDc_);
}

void GdiPainter::fillRect(const Rect& r, Rgb color) {
  const PixelRect p = Intersect(scaling_.edges(r), form_);
  if (p.empty()) return;
  const RECT rect{p.left, p.top, p.right, p.bottom};
  ::SetDCBrushColor(dc_, Colour(color));
  ::FillRect(dc_, &rect, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

// The picture's top-left corner at the control's; a picture larger than its control is cut.
void GdiPainter::drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) {
  const zaf::art::Size size = Pictures::logicalSize(picture);
  const PixelRect at = scaling_.edges({clip.left, clip.top, size.width, size.height});
  const PixelRect visible = Intersect(Intersect(at, scaling_.edges(clip)), form_);
  if (visible.empty()) return;
  const Bitmap* bitmap = pictures_.get(picture, whiteTransparent, at.width(), at.height());
  if (bitmap == nullptr) return;
  if (pictureDc_ == nullptr) pictureDc_ = ::CreateCompatibleDC(dc_);
  HDC source = pictureDc_;
  HGDIOBJ old = ::SelectObject(source, bitmap->handle);
  const int dx = visible.left - at.left, dy = visible.top - at.top;
  if (bitmap->opaque) {
    ::BitBlt(dc_, visible.left, visible.top, visible.width(), visible.height(), source, dx, dy, SRCCOPY);
  } else {
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc_, visible.left, visible.top, visible.width(), visible.height(), source, dx, dy,
                 visible.width(), visible.height(), blend);
  }
  ::SelectObject(source, old);
}

void GdiPainter::drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) {
  const PixelRect p = scaling_.edges(r);
  const PixelRect visible = Intersect(p, form_);
  if (visible.empty() || utf8.empty()) return;
  ClipTo clip(dc_, visible);
  HGDIOBJ old = ::SelectObject(dc_, fonts_.get(font, scaling_.scale));
  ::SetBkMode(dc_, TRANSPARENT);
  ::SetTextColor(dc_, Colour(font.color));
  const UINT horizontal = align == Align::Left ? DT_LEFT : align == Align::Right ? DT_RIGHT : DT_CENTER;
  RECT rect{p.left, p.top, p.right, p.bottom};
  std::wstring text = Wide(utf8);
  ::DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &rect,
              horizontal | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc_, old);
}

// In form pixels, measured with the font as it is drawn at this scale and rounded up, so
// that a label sized by it never cuts its own text.
int GdiPainter::textWidth(std::string_view utf8, const FontDesc& font) {
  if (utf8.empty()) return 0;
  HGDIOBJ old = ::SelectObject(dc_, fonts_.get(font, scaling_.scale));
  const std::wstring text = Wide(utf8);
  SIZE size{};
  ::GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc_, old);
  return int(std::ceil(size.cx / scaling_.scale));
}

}  // namespace zaf::ui::win32
