// The browser's front end: what the window layer asks, passed to the page's shell.
#include "WebFrontEnd.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace zaf::ui::web {
namespace {

// clang-format off
EM_JS(void, zafInvalidate, (int window, int l, int t, int w, int h), { Module.zaf.invalidate(window, l, t, w, h); });
EM_JS(void, zafStartTimer, (int timer, int ms), { Module.zaf.startTimer(timer, ms); });
EM_JS(void, zafStopTimer, (int timer), { Module.zaf.stopTimer(timer); });
EM_JS(void, zafPlayCue, (const char* name), { Module.zaf.playCue(UTF8ToString(name)); });
EM_JS(void, zafPrepareCues, (), { Module.zaf.prepareCues(); });
EM_JS(void, zafShowModal, (int window, int width, int height, int editLeft, int editTop, int editWidth,
                           int editHeight, int editFont, int editLength), {
  Module.zaf.showModal(window, width, height, editWidth > 0 ? {
    left: editLeft, top: editTop, width: editWidth, height: editHeight, font: editFont, maxLength: editLength
  } : null);
});
EM_JS(void, zafHide, (int window), { Module.zaf.hide(window); });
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

}  // namespace

Form* WebFrontEnd::form(int window) const {
  if (!program_) return nullptr;
  switch (static_cast<Window>(window)) {
    case Window::Main: return &program_->Form1;
    case Window::Name: return &program_->Form2;
    case Window::Summary: return &program_->Form3;
  }
  return nullptr;
}

int WebFrontEnd::number(const Form& f) const {
  for (int w = 1; w <= 3; ++w)
    if (form(w) == &f) return w;
  return 0;
}

void WebFrontEnd::invalidate(const Form& f, const Rect& a) { zafInvalidate(number(f), a.left, a.top, a.width, a.height); }

void WebFrontEnd::startTimer(TimerId timer, int milliseconds) { zafStartTimer(static_cast<int>(timer), milliseconds); }

void WebFrontEnd::stopTimer(TimerId timer) { zafStopTimer(static_cast<int>(timer)); }

void WebFrontEnd::playCue(Cue cue) { zafPlayCue(std::string(zaf::CueName(cue)).c_str()); }

void WebFrontEnd::prepareCues() { zafPrepareCues(); }

void WebFrontEnd::showModal(Form& f) {
  const FormDesc& d = f.desc();
  Rect edit{};
  int font = 0, length = 0;
  for (const Control& c : f.controls()) {
    if (c.desc->kind != Kind::Edit) continue;
    // The <input> lies inside the box's one-pixel frame.
    edit = {c.rect.left + 1, c.rect.top + 1, c.rect.width - 2, c.rect.height - 2};
    font = c.desc->font ? c.desc->font->height : d.font.height;
    length = c.desc->maxLength;
  }
  zafShowModal(number(f), d.width, d.height, edit.left, edit.top, edit.width, edit.height, font, length);
}

void WebFrontEnd::hide(Form& f) { zafHide(number(f)); }

// The shell opens the box once the event in hand is done.
void WebFrontEnd::showError(const std::string& text) { zafShowError(text.c_str()); }

std::string WebFrontEnd::editText(const Form&, const Control&) const {
  char* text = zafEditText();
  std::string out(text);
  std::free(text);
  return out;
}

void WebFrontEnd::focusEdit(Form&, const Control&) { zafFocusEdit(); }

// The exit button: the close handler runs once, then the page shows that the game ended.
void WebFrontEnd::closeMain() {
  if (closed_ || !program_) return;
  closed_ = true;
  program_->Form1.FormClose();
  zafEnded();
}

}  // namespace zaf::ui::web
