// The canvas painter: each call goes to the page's shell (zafirella.js), which snaps the
// form's pixels to the device's and picks the pictures of the scale in use.
#include "CanvasPainter.h"

#include <emscripten/emscripten.h>

namespace zaf::ui::web {
namespace {

// clang-format off
EM_JS(void, zafFillRect, (int l, int t, int w, int h, int r, int g, int b), {
  Module.zaf.fillRect(l, t, w, h, r, g, b);
});
EM_JS(void, zafDrawPicture, (int art, int index, int l, int t, int w, int h, int whiteTransparent), {
  Module.zaf.drawPicture(art, index, l, t, w, h, whiteTransparent !== 0);
});
EM_JS(void, zafDrawText, (int l, int t, int w, int h, const char* text, int size, int face, int height,
                          int bold, int italic, int r, int g, int b, int align), {
  Module.zaf.drawText(l, t, w, h, UTF8ToString(text, size), face, height, bold !== 0, italic !== 0, r, g, b, align);
});
EM_JS(int, zafTextWidth, (const char* text, int size, int face, int height, int bold, int italic), {
  return Module.zaf.textWidth(UTF8ToString(text, size), face, height, bold !== 0, italic !== 0);
});
// clang-format on

int Size(std::string_view s) { return static_cast<int>(s.size()); }

}  // namespace

void CanvasPainter::fillRect(const Rect& r, Rgb c) { zafFillRect(r.left, r.top, r.width, r.height, c.r, c.g, c.b); }

void CanvasPainter::drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) {
  zafDrawPicture(static_cast<int>(picture.art), picture.index, clip.left, clip.top, clip.width, clip.height,
                 whiteTransparent ? 1 : 0);
}

// The text goes as bytes with their length: a name may hold any character but NUL.
void CanvasPainter::drawText(const Rect& r, std::string_view utf8, const FontDesc& f, Align align) {
  zafDrawText(r.left, r.top, r.width, r.height, utf8.data(), Size(utf8), static_cast<int>(f.face), f.height,
              f.bold ? 1 : 0, f.italic ? 1 : 0, f.color.r, f.color.g, f.color.b, static_cast<int>(align));
}

int CanvasPainter::textWidth(std::string_view utf8, const FontDesc& f) {
  return zafTextWidth(utf8.data(), Size(utf8), static_cast<int>(f.face), f.height, f.bold ? 1 : 0, f.italic ? 1 : 0);
}

}  // namespace zaf::ui::web
