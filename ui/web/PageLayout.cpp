// The main window's layout on its own, compiled to a module of a few kilobytes that the page
// holds: before the game arrives, the first view is laid out by the game's own rule, so that
// on a phone the game takes over a view already in its parts.
#include <emscripten/emscripten.h>

#include "Touch.h"

// The parts for a screen of width x height device pixels at ratio device pixels a CSS pixel:
// their count, then for each whether it is the board, its form rectangle (left, top, width,
// height), its place in device pixels (left, top, right, bottom) and its fit (scale, x, y).
// Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const double* zaf_lay_out(int width, int height, double ratio) {
  static double out[1 + 2 * 12];
  std::array<zaf::ui::Piece, 2> parts;
  const std::size_t count = zaf::ui::LayOutMain(width, height, ratio, parts);
  double* o = out;
  *o++ = static_cast<double>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const zaf::ui::Piece& p = parts[i];
    for (const double v : {p.board ? 1.0 : 0.0, double(p.form.left), double(p.form.top), double(p.form.width),
                           double(p.form.height), double(p.screen.left), double(p.screen.top), double(p.screen.right),
                           double(p.screen.bottom), p.fit.scale, p.fit.offsetX, p.fit.offsetY})
      *o++ = v;
  }
  return out;
}
