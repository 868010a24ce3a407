// The browser's front end: what the window layer asks, carried out on the page's canvas
// through its shell.
#include "WebFrontEnd.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "ArtNames.h"
#include "CanvasPainter.h"

namespace zaf::ui::web {
namespace {

// clang-format off
EM_JS(void, zafInvalidate, (int l, int t, int r, int b), { Module.zaf.invalidate(l, t, r, b); });
EM_JS(void, zafStartTimer, (int timer, int ms), { Module.zaf.startTimer(timer, ms); });
EM_JS(void, zafStopTimer, (int timer), { Module.zaf.stopTimer(timer); });
EM_JS(void, zafPlayCue, (const char* file), { Module.zaf.playCue(UTF8ToString(file)); });
EM_JS(void, zafPrepareCue, (const char* file), { Module.zaf.prepareCue(UTF8ToString(file)); });
EM_JS(void, zafMainFit, (double originX, double originY, double scale), { Module.zaf.mainFit(originX, originY, scale); });
EM_JS(void, zafFullScreen, (int on), { Module.zaf.fullScreen(on !== 0); });
EM_JS(void, zafShown, (int window), { Module.zaf.shown(window); });
EM_JS(void, zafNameBox, (int l, int t, int r, int b, double fontPixels, int maxLength), {
  Module.zaf.nameBox(l, t, r, b, fontPixels, maxLength);
});
EM_JS(void, zafShowError, (const char* text), { Module.zaf.showError(UTF8ToString(text)); });
// The <input>'s text as UTF-8 in memory the caller frees.
EM_JS(char*, zafEditText, (), {
  const text = Module.zaf.editText();
  const size = lengthBytesUTF8(text) + 1;
  const at = _malloc(size);
  stringToUTF8(text, at, size);
  return at;
});
EM_JS(void, zafFocusEdit, (), { Module.zaf.focusEdit(); });
EM_JS(void, zafEnded, (), { Module.zaf.ended(); });
// clang-format on

// The site keeps each cue as the Windows build names it: sounds/KOZELI.wav.
std::string CueFile(Cue cue) { return "sounds/" + zaf::art::cueResourceName(cue) + ".wav"; }

bool Inside(const PixelRect& r, double x, double y) { return x >= r.left && y >= r.top && x < r.right && y < r.bottom; }

}  // namespace

WebFrontEnd::Shown* WebFrontEnd::shown(const Form& form) {
  if (main_.form == &form) return &main_;
  for (Shown& s : small_)
    if (s.form == &form) return &s;
  return nullptr;
}

WebFrontEnd::Shown* WebFrontEnd::modal() {
  for (Shown& s : small_)
    if (s.form && s.form->shown()) return &s;
  return nullptr;
}

Form& WebFrontEnd::keyWindow() {
  if (Shown* m = modal()) return const_cast<Form&>(*m->form);
  return program_->main();
}

void WebFrontEnd::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  if (!program_) return;
  main_ = {&program_->main(), {0, 0, width_, height_}, {}};
  main_.fit = Fit::Of(width_, height_, program_->main().desc().width, program_->main().desc().height);
  zafMainFit(main_.fit.offsetX, main_.fit.offsetY, main_.fit.scale);
  // A small window keeps to the rules of its place: the middle of the page, at the main
  // window's scale.
  for (Shown& s : small_) {
    if (!s.form) continue;
    s.client = SmallWindow(s.form->desc().width, s.form->desc().height, mainClient(), desk());
    s.fit = Fit::Of(s.client.width(), s.client.height(), s.form->desc().width, s.form->desc().height);
    if (s.form->shown()) placeNameBox(s);
  }
  zafInvalidate(0, 0, width_, height_);
}

void WebFrontEnd::pointer(int kind, double x, double y, bool doubleClick) {
  Shown* target = modal();
  if (!target) target = &main_;
  else if (!Inside(target->client, x, y)) target = nullptr;
  if (!target || !target->form) {
    // A release outside the small window still ends the press it began on it.
    if (kind == 1) if (Shown* m = modal()) const_cast<Form*>(m->form)->mouseUp({-1, -1});
    return;
  }
  Form& form = const_cast<Form&>(*target->form);
  const Point p = target->fit.toForm(x - target->client.left, y - target->client.top);
  if (kind == 0) form.mouseDown(p, doubleClick);
  else if (kind == 1) form.mouseUp(p);
  else {
    form.mouseMove(p);
    const char* tip = form.tooltipAt(p);
    CanvasPainter::pointerLooks(form.handAt(p), tip ? tip : "");
  }
}

void WebFrontEnd::paint(const PixelRect& area) {
  if (!main_.form) return;
  for (const Shown* s : {static_cast<const Shown*>(&main_), static_cast<const Shown*>(modal())}) {
    if (!s) continue;
    // The main window's client is the whole page: its paint fills the margins too.
    const PixelRect part = Intersect(area, s->client);
    if (part.empty()) continue;
    CanvasPainter painter(s->fit, s->client.left, s->client.top, part);
    const PixelRect local{part.left - s->client.left, part.top - s->client.top, part.right - s->client.left,
                          part.bottom - s->client.top};
    s->form->paint(painter, s->fit.formArea(local));
  }
}

void WebFrontEnd::invalidate(const Form& form, const Rect& area) {
  Shown* s = shown(form);
  if (!s || (s != &main_ && !form.shown())) return;
  const PixelRect p = s->fit.covering(area);
  zafInvalidate(p.left + s->client.left, p.top + s->client.top, p.right + s->client.left, p.bottom + s->client.top);
}

void WebFrontEnd::startTimer(TimerId timer, int milliseconds) { zafStartTimer(static_cast<int>(timer), milliseconds); }

void WebFrontEnd::stopTimer(TimerId timer) { zafStopTimer(static_cast<int>(timer)); }

void WebFrontEnd::playCue(Cue cue) { zafPlayCue(CueFile(cue).c_str()); }

void WebFrontEnd::prepareCues() {
  for (Cue cue : zaf::kCues) zafPrepareCue(CueFile(cue).c_str());
}

// The page is the screen, every pixel of it free for the game.
Desk WebFrontEnd::desk() const { return {{0, 0, width_, height_}, {0, 0, width_, height_}}; }

PixelRect WebFrontEnd::mainClient() const { return {0, 0, width_, height_}; }

// A page cannot be moved or framed: the main window fills it whatever the placement, and
// full screen is the browser's, asked for only after the first placement (F11 or the menu,
// on the player's key or click), never forced at the start.
void WebFrontEnd::placeMain(const Placement& placement) {
  if (placed_) zafFullScreen(placement.fullScreen() ? 1 : 0);
  placed_ = true;
}

void WebFrontEnd::showModal(Form& form, const PixelRect& client) {
  Shown* slot = shown(form);
  if (!slot) {
    for (Shown& s : small_)
      if (!s.form) { slot = &s; break; }
  }
  if (!slot) return;
  *slot = {&form, client, Fit::Of(client.width(), client.height(), form.desc().width, form.desc().height)};
  zafShown(&form == &program_->name() ? 2 : 3);
  placeNameBox(*slot);
  invalidate(form, {0, 0, form.desc().width, form.desc().height});
}

// The name's <input> lies inside its box's one-pixel frame, its text at the window's scale.
void WebFrontEnd::placeNameBox(const Shown& window) {
  for (const Control& c : window.form->controls()) {
    if (c.desc->kind != Kind::Edit) continue;
    const PixelRect e = window.fit.edges({c.rect.left + 1, c.rect.top + 1, c.rect.width - 2, c.rect.height - 2});
    const int font = c.desc->font ? c.desc->font->height : window.form->desc().font.height;
    zafNameBox(e.left + window.client.left, e.top + window.client.top, e.right + window.client.left,
               e.bottom + window.client.top, font * window.fit.scale, c.desc->maxLength);
  }
}

void WebFrontEnd::hide(Form& form) {
  Shown* s = shown(form);
  if (!s) return;
  zafInvalidate(s->client.left, s->client.top, s->client.right, s->client.bottom);
  zafShown(modal() ? (modal()->form == &program_->name() ? 2 : 3) : 0);
}

// The shell opens the box once the event in hand is done.
void WebFrontEnd::showError(const std::string& text) { zafShowError(text.c_str()); }

std::string WebFrontEnd::editText(const Form&, const Control&) const {
  char* text = zafEditText();
  std::string out(text);
  std::free(text);
  return out;
}

void WebFrontEnd::focusEdit(Form&, const Control&) { zafFocusEdit(); }

// The close sequence has run: the page says that the game ended, with a button to play again.
void WebFrontEnd::quit() { zafEnded(); }

}  // namespace zaf::ui::web
