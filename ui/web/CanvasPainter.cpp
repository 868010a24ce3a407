// The canvas painter: rectangles become device pixels here, by the window's fit, and pictures
// become a file, a rectangle in it and a rectangle on the canvas; the page's shell
// (zafirella.js) draws them.
#include "CanvasPainter.h"

#include <emscripten/emscripten.h>

#include "Catalogue.h"
#include "SiteArt.h"

namespace zaf::ui::web {
namespace {


// clang-format off
EM_JS(void, zafBeginPaint, (int l, int t, int r, int b, double originX, double originY, double scale), {
  Module.zaf.beginPaint(l, t, r, b, originX, originY, scale);
});
EM_JS(void, zafEndPaint, (), { Module.zaf.endPaint(); });
EM_JS(void, zafFillRect, (int l, int t, int r, int b, const char* colour), {
  Module.zaf.fillRect(l, t, r, b, UTF8ToString(colour));
});
// The part (sx, sy, sw, sh) of a file onto the device pixels (l, t)-(r, b), cut at the
// device pixels (cl, ct)-(cr, cb).
EM_JS(void, zafDrawPicture, (const char* file, int sx, int sy, int sw, int sh, int l, int t, int r, int b, int cl,
                             int ct, int cr, int cb), {
  Module.zaf.drawPicture(UTF8ToString(file), sx, sy, sw, sh, l, t, r, b, cl, ct, cr, cb);
});
// A line of text with its top at form y, anchored at form x as align says, cut at the device
// pixels (l, t)-(r, b).
EM_JS(void, zafDrawText, (int l, int t, int r, int b, const char* text, int size, double x, double y,
                          const char* font, const char* colour, const char* align), {
  Module.zaf.drawText(l, t, r, b, UTF8ToString(text, size), x, y, UTF8ToString(font), UTF8ToString(colour),
                      UTF8ToString(align));
});
EM_JS(int, zafTextWidth, (const char* text, int size, const char* font), {
  return Module.zaf.textWidth(UTF8ToString(text, size), UTF8ToString(font));
});
EM_JS(void, zafPointerLooks, (int hand, const char* tooltip), { Module.zaf.pointerLooks(hand !== 0, UTF8ToString(tooltip)); });
// clang-format on

int Size(std::string_view s) { return static_cast<int>(s.size()); }

}  // namespace

CanvasPainter::CanvasPainter(const Fit& fit, int left, int top, const PixelRect& area)
    : fit_(fit), left_(left), top_(top) {
  zafBeginPaint(area.left, area.top, area.right, area.bottom, left + fit.offsetX, top + fit.offsetY, fit.scale);
}

CanvasPainter::~CanvasPainter() { zafEndPaint(); }


PixelRect CanvasPainter::device(const Rect& r) const {
  const PixelRect e = fit_.edges(r);
  return {e.left + left_, e.top + top_, e.right + left_, e.bottom + top_};
}

void CanvasPainter::fillRect(const Rect& r, Rgb c) {
  const PixelRect d = device(r);
  zafFillRect(d.left, d.top, d.right, d.bottom, CssColour(c).c_str());
}

void CanvasPainter::drawPicture(Picture picture, const Rect& clip, bool) {
  // The site's pictures carry their own transparency: white needs no keying out.
  const auto sprite = SpriteOf(picture, i18n::InUse());
  if (!sprite) return;
  const zaf::art::SheetCell& c = sprite->cell;
  const PixelRect whole = device({clip.left, clip.top, c.size.width, c.size.height});
  const PixelRect cut = device(clip);
  zafDrawPicture(sprite->file.path.c_str(), c.left, c.top, c.size.width, c.size.height, whole.left, whole.top,
                 whole.right, whole.bottom, cut.left, cut.top, cut.right, cut.bottom);
}

// The text goes as bytes with their length: a name may hold any character but NUL.
void CanvasPainter::drawText(const Rect& r, std::string_view utf8, const FontDesc& f, Align align) {
  const PixelRect d = device(r);
  const double x = align == Align::Center ? r.left + r.width / 2.0 : align == Align::Right ? r.right() : r.left;
  const char* anchor = align == Align::Center ? "center" : align == Align::Right ? "right" : "left";
  zafDrawText(d.left, d.top, d.right, d.bottom, utf8.data(), Size(utf8), x, r.top, CssFont(f).c_str(),
              CssColour(f.color).c_str(), anchor);
}

int CanvasPainter::textWidth(std::string_view utf8, const FontDesc& f) {
  return zafTextWidth(utf8.data(), Size(utf8), CssFont(f).c_str());
}

void CanvasPainter::pointerLooks(bool hand, const std::string& tooltip) { zafPointerLooks(hand ? 1 : 0, tooltip.c_str()); }

}  // namespace zaf::ui::web
