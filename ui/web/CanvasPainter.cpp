// The canvas painter: rectangles become device pixels here, by the window's fit; the page's
// shell (zafirella.js) draws them and picks the pictures of the scale in use.
#include "CanvasPainter.h"

#include <emscripten/emscripten.h>

namespace zaf::ui::web {
namespace {

// clang-format off
EM_JS(void, zafBeginPaint, (int l, int t, int r, int b, double originX, double originY, double scale), {
  Module.zaf.beginPaint(l, t, r, b, originX, originY, scale);
});
EM_JS(void, zafEndPaint, (), { Module.zaf.endPaint(); });
EM_JS(void, zafFillRect, (int l, int t, int r, int b, int red, int green, int blue), {
  Module.zaf.fillRect(l, t, r, b, red, green, blue);
});
EM_JS(void, zafDrawPicture, (int art, int index, int l, int t, int r, int b, int formLeft, int formTop,
                             int whiteTransparent), {
  Module.zaf.drawPicture(art, index, l, t, r, b, formLeft, formTop, whiteTransparent !== 0);
});
EM_JS(void, zafDrawText, (int l, int t, int r, int b, const char* text, int size, int formLeft, int formTop,
                          int formWidth, int face, int height, int bold, int italic, int red, int green, int blue,
                          int align), {
  Module.zaf.drawText(l, t, r, b, UTF8ToString(text, size), formLeft, formTop, formWidth, face, height,
                      bold !== 0, italic !== 0, red, green, blue, align);
});
EM_JS(int, zafTextWidth, (const char* text, int size, int face, int height, int bold, int italic), {
  return Module.zaf.textWidth(UTF8ToString(text, size), face, height, bold !== 0, italic !== 0);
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
  zafFillRect(d.left, d.top, d.right, d.bottom, c.r, c.g, c.b);
}

void CanvasPainter::drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) {
  const PixelRect d = device(clip);
  zafDrawPicture(static_cast<int>(picture.art), picture.index, d.left, d.top, d.right, d.bottom, clip.left, clip.top,
                 whiteTransparent ? 1 : 0);
}

// The text goes as bytes with their length: a name may hold any character but NUL.
void CanvasPainter::drawText(const Rect& r, std::string_view utf8, const FontDesc& f, Align align) {
  const PixelRect d = device(r);
  zafDrawText(d.left, d.top, d.right, d.bottom, utf8.data(), Size(utf8), r.left, r.top, r.width,
              static_cast<int>(f.face), f.height, f.bold ? 1 : 0, f.italic ? 1 : 0, f.color.r, f.color.g, f.color.b,
              static_cast<int>(align));
}

int CanvasPainter::textWidth(std::string_view utf8, const FontDesc& f) {
  return zafTextWidth(utf8.data(), Size(utf8), static_cast<int>(f.face), f.height, f.bold ? 1 : 0, f.italic ? 1 : 0);
}

void CanvasPainter::pointerLooks(bool hand, const std::string& tooltip) { zafPointerLooks(hand ? 1 : 0, tooltip.c_str()); }

}  // namespace zaf::ui::web
