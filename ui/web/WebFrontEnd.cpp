// The browser's front end: what the window layer asks, carried out on the page's canvas
// through its shell.
#include "WebFrontEnd.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "Access.h"
#include "ArtNames.h"
#include "CanvasPainter.h"
#include "MainWindow.h"

namespace zaf::ui::web {
namespace {

// clang-format off
EM_JS(void, zafInvalidate, (int l, int t, int r, int b), { Module.zaf.invalidate(l, t, r, b); });
EM_JS(void, zafStartTimer, (int timer, int ms), { Module.zaf.startTimer(timer, ms); });
EM_JS(void, zafStopTimer, (int timer), { Module.zaf.stopTimer(timer); });
EM_JS(void, zafPlayCue, (const char* file), { Module.zaf.playCue(UTF8ToString(file)); });
EM_JS(void, zafPrepareCue, (const char* file), { Module.zaf.prepareCue(UTF8ToString(file)); });
EM_JS(void, zafMainFit, (double originX, double originY, double scale, int apart), {
  Module.zaf.mainFit(originX, originY, scale, apart !== 0);
});
EM_JS(void, zafFullScreen, (int on), { Module.zaf.fullScreen(on !== 0); });
EM_JS(void, zafShown, (const char* window), { Module.zaf.shown(UTF8ToString(window)); });
EM_JS(void, zafNameBox, (int l, int t, int r, int b, double fontPixels), { Module.zaf.nameBox(l, t, r, b, fontPixels); });
EM_JS(void, zafSetName, (const char* text, int start, int end, int focus), {
  Module.zaf.setName(UTF8ToString(text), start, end, focus !== 0);
});
EM_JS(void, zafTellRefusal, (const char* text), { Module.zaf.tellRefusal(UTF8ToString(text)); });
EM_JS(void, zafPost, (), { Module.zaf.post(); });
EM_JS(void, zafShowError, (const char* text), { Module.zaf.showError(UTF8ToString(text)); });
EM_JS(void, zafEnded, (), { Module.zaf.ended(); });
EM_JS(double, zafRatio, (), { return window.devicePixelRatio || 1; });
// The invisible DOM: a window's whole description, what changed in it, what is said.
EM_JS(void, zafAccessTree, (const char* window, const char* json), {
  Module.zaf.accessTree(UTF8ToString(window), UTF8ToString(json));
});
EM_JS(void, zafAccessChanged, (const char* window, const char* json), {
  Module.zaf.accessChanged(UTF8ToString(window), UTF8ToString(json));
});
EM_JS(void, zafAnnounce, (const char* text), { Module.zaf.announce(UTF8ToString(text)); });
// clang-format on

// The site keeps each cue as the Windows build names it: sounds/KOZELI.wav.
std::string CueFile(Cue cue) { return "sounds/" + zaf::art::cueResourceName(cue) + ".wav"; }

bool Inside(const PixelRect& r, double x, double y) { return x >= r.left && y >= r.top && x < r.right && y < r.bottom; }

}  // namespace

// A window on the canvas: where it lies and its fit there. word: what the page calls it
// while it is open ("name", "summary"), for its looks and its tests.
class WebFrontEnd::Window final : public Surface {
 public:
  Window(WebFrontEnd& fe, Form& form, const char* word) : fe_(fe), form_(form), word_(word) { form.attach(this); }
  ~Window() override {
    if (formAlive()) form_.attach(nullptr);
  }

  Form& form() const { return form_; }
  const PixelRect& client() const { return client_; }
  const Fit& fit() const { return fit_; }
  void place(const PixelRect& client) {
    client_ = client;
    fit_ = Fit::Of(client.width(), client.height(), form_.desc().width, form_.desc().height);
  }
  // The name's <input> over the edit box's place, its text at the window's scale.
  void placeNameBox() const {
    const EditPlace* place = form_.editPlace();
    if (!place) return;
    const PixelRect e = fit_.edges(place->inside);
    zafNameBox(e.left + client_.left, e.top + client_.top, e.right + client_.left, e.bottom + client_.top,
               place->font.height * fit_.scale);
  }

  void invalidate(const Rect& area) override {
    if (this == fe_.main_.get()) {
      // Each part of the main window shows the form through its own fit, cut at its place.
      for (const Piece& part : fe_.mainParts()) {
        const PixelRect p = Intersect(part.fit.covering(area), part.screen);
        if (!p.empty()) zafInvalidate(p.left, p.top, p.right, p.bottom);
      }
      return;
    }
    if (!form_.shown()) return;
    const PixelRect p = fit_.covering(area);
    zafInvalidate(p.left + client_.left, p.top + client_.top, p.right + client_.left, p.bottom + client_.top);
  }
  // The window layer's place for a small window is the main scale's; on a phone it is made
  // readable (SmallWindowOn), as resize() keeps it.
  void showModal(const PixelRect&) override {
    place(fe_.smallClient(form_));
    zafShown(word_);
    placeNameBox();
    tellAccess();
    invalidate({0, 0, form_.desc().width, form_.desc().height});
  }
  void hideModal() override {
    zafInvalidate(client_.left, client_.top, client_.right, client_.bottom);
    const Window* open = fe_.modal();
    zafShown(open ? open->word_ : "");
  }
  void showEdit(const NameBox& box) override { zafSetName(box.text.c_str(), box.start, box.end, 1); }
  void tellRefusal(const std::string& text) override { zafTellRefusal(text.c_str()); }

  // The page's DOM for this window follows its description from now on.
  void followAccess() {
    followed_ = true;
    form_.followAccessibility();
    tellAccess();
  }
  // The whole description, with the rects where the window lies now; a small window's only
  // while it is shown.
  void tellAccess() const {
    if (!followed_ || (this != fe_.main_.get() && !form_.shown())) return;
    zafAccessTree(word_, AccessTree(form_.describe(), placed()).c_str());
  }
  void accessChanged(const AccessChanges& changes) override {
    if (!followed_ || (this != fe_.main_.get() && !form_.shown())) return;
    if (changes.structure) tellAccess();
    else zafAccessChanged(word_, AccessChanged(form_.describe(), changes, placed()).c_str());
  }
  Placed placed() const {
    if (this == fe_.main_.get()) return {client_, fit_, fe_.mainParts()};
    return {client_, fit_, {}};
  }
  void announce(const std::string& text) override { zafAnnounce(text.c_str()); }
  const char* word() const { return word_; }

 private:
  WebFrontEnd& fe_;
  Form& form_;
  const char* word_;
  PixelRect client_;
  Fit fit_;
  bool followed_ = false;
};

WebFrontEnd::WebFrontEnd() = default;
WebFrontEnd::~WebFrontEnd() = default;

void WebFrontEnd::makeWindow(Form& form, WindowRole role) {
  if (role == WindowRole::Main) {
    main_ = std::make_unique<Window>(*this, form, "");
    resize(width_, height_);
    return;
  }
  small_.push_back(std::make_unique<Window>(*this, form, form.editPlace() ? "name" : "summary"));
  if (accessFollowed_) small_.back()->followAccess();
}

WebFrontEnd::Window* WebFrontEnd::modal() const {
  for (const auto& s : small_)
    if (s->form().shown()) return s.get();
  return nullptr;
}

Form* WebFrontEnd::nameForm() const {
  const Window* m = modal();
  return m && m->form().editPlace() ? &m->form() : nullptr;
}

Form& WebFrontEnd::keyWindow() {
  if (Window* m = modal()) return m->form();
  return program_->main();
}

void WebFrontEnd::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  const std::optional<Piece> boardBefore = boardPart();
  const double ratioBefore = ratio_;
  ratio_ = zafRatio();
  pieces_ = LayOutMain(width_, height_, ratio_);
  // The zoom stays while the board keeps its place (the page's height may change under a
  // phone's own bars); a board laid out anew starts whole.
  for (const Piece& p : pieces_)
    if (p.board && (!boardBefore || boardBefore->screen != p.screen || ratioBefore != ratio_)) view_.place(p, ratio_);
  if (ratioBefore != ratio_) {
    gestures_ = Gestures(ratio_);
    fingers_.clear();
  }
  if (!main_) return;
  main_->place({0, 0, width_, height_});
  // The page's menu keeps to the side panel's corner: on a small screen, the panel's part.
  Fit menu = main_->fit();
  for (const Piece& p : pieces_)
    if (pieces_.size() > 1 && !p.board) menu = p.fit;
  zafMainFit(menu.offsetX, menu.offsetY, menu.scale, pieces_.size() > 1 ? 1 : 0);
  // A small window keeps to the rules of its place: the middle of the page, at the main
  // window's scale, or readable on a small screen.
  for (const auto& s : small_) {
    s->place(smallClient(s->form()));
    if (s->form().shown()) s->placeNameBox();
  }
  zafInvalidate(0, 0, width_, height_);
  tellAccessPlaces();
}

void WebFrontEnd::pointer(int kind, double x, double y, bool doubleClick) {
  if (!main_) return;
  Window* target = modal();
  if (!target) {
    target = main_.get();
  } else if (!Inside(target->client(), x, y)) {
    // A release outside the small window still ends the press it began on it.
    if (kind == 1) target->form().mouseUp({-1, -1});
    return;
  }
  Form& form = target->form();
  Point p{-1, -1};  // the margins between the main window's parts reach no control
  if (target != main_.get()) {
    p = target->fit().toForm(x - target->client().left, y - target->client().top);
  } else {
    for (const Piece& part : mainParts())
      if (Inside(part.screen, x, y)) p = part.fit.toForm(x, y);
  }
  if (kind == 0) form.mouseDown(p, doubleClick);
  else if (kind == 1) form.mouseUp(p);
  else {
    form.mouseMove(p);
    const char* tip = form.tooltipAt(p);
    CanvasPainter::pointerLooks(form.handAt(p), tip ? tip : "");
  }
}

void WebFrontEnd::paint(const PixelRect& area) {
  if (!main_) return;
  const std::vector<Piece> parts = mainParts();
  if (parts.size() > 1) {
    // The margins between the parts, in the form's colour; each part then paints its own.
    CanvasPainter margins(Fit{}, 0, 0, area);
    margins.fillRect({area.left, area.top, area.width(), area.height()}, main_->form().desc().color);
  }
  for (const Piece& part : parts) {
    const PixelRect cut = Intersect(area, part.screen);
    if (cut.empty()) continue;
    CanvasPainter painter(part.fit, 0, 0, cut);
    main_->form().paint(painter, part.fit.formArea(cut));
  }
  if (const Window* w = modal()) {
    const PixelRect part = Intersect(area, w->client());
    if (part.empty()) return;
    CanvasPainter painter(w->fit(), w->client().left, w->client().top, part);
    const PixelRect local{part.left - w->client().left, part.top - w->client().top, part.right - w->client().left,
                          part.bottom - w->client().top};
    w->form().paint(painter, w->fit().formArea(local));
  }
}

PixelRect WebFrontEnd::smallClient(const Form& form) const {
  return SmallWindowOn(form.desc().width, form.desc().height, width_, height_, ratio_);
}

std::vector<Piece> WebFrontEnd::mainParts() const {
  std::vector<Piece> parts = pieces_;
  for (Piece& p : parts)
    if (p.board) p.fit = view_.fit();
  return parts;
}

std::optional<Piece> WebFrontEnd::boardPart() const {
  for (const Piece& p : mainParts())
    if (p.board) return p;
  return std::nullopt;
}

void WebFrontEnd::touch(int kind, int finger, double x, double y, double milliseconds) {
  if (!main_) return;
  std::vector<Gestures::Act> acts;
  switch (kind) {
    case 0: {
      if (fingers_.empty()) {
        const std::optional<Piece> board = boardPart();
        onBoard_ = board && Inside(board->screen, x, y);
      }
      fingers_.insert(finger);
      acts = gestures_.down(finger, x, y, milliseconds);
      break;
    }
    case 1: acts = gestures_.move(finger, x, y); break;
    case 2:
      fingers_.erase(finger);
      acts = gestures_.up(finger, x, y, milliseconds);
      break;
    default:
      fingers_.clear();
      gestures_.cancel();
      touchEnded();
      return;
  }
  // The board moves only under fingers that began on it, and not while a small window is
  // open: the main window takes nothing then.
  const bool moves = onBoard_ && !modal();
  bool moved = false;
  for (const Gestures::Act& a : acts) {
    switch (a.kind) {
      case Gestures::Act::Tap:
        pointer(0, a.x, a.y, false);
        pointer(1, a.x, a.y, false);
        break;
      case Gestures::Act::DoubleTap:
        if (moves) {
          view_.doubleTap(a.x, a.y);
          moved = true;
        } else {
          // Elsewhere a double tap is a double click: its second press makes no click.
          pointer(0, a.x, a.y, true);
          pointer(1, a.x, a.y, false);
        }
        break;
      case Gestures::Act::Pan:
        if (moves) view_.pan(a.dx, a.dy);
        moved = moved || moves;
        break;
      case Gestures::Act::Pinch:
        if (moves) view_.pinch(a.x, a.y, a.factor);
        moved = moved || moves;
        break;
    }
  }
  if (moved) boardMoved();
  // The reader's cells follow the board once the fingers are off it: telling every move of a
  // pan would cost a phone more than the pan itself.
  panned_ = panned_ || moved;
  if (fingers_.empty()) touchEnded();
}

void WebFrontEnd::touchEnded() {
  if (panned_) tellAccessPlaces();
  panned_ = false;
}

// The board's view changed: its whole place is painted again.
void WebFrontEnd::boardMoved() {
  if (const std::optional<Piece> board = boardPart())
    zafInvalidate(board->screen.left, board->screen.top, board->screen.right, board->screen.bottom);
}

std::string WebFrontEnd::nameText() const {
  const Form* form = nameForm();
  return form ? form->editText() : std::string();
}

void WebFrontEnd::nameTyped(const NameBox& now, std::string_view text, bool pasted) {
  Form* form = nameForm();
  if (!form) return;
  const NameBox box = pasted ? form->editPasted(now, text) : form->editTyped(now, text);
  zafSetName(box.text.c_str(), box.start, box.end, 0);
}

void WebFrontEnd::nameDeleted(const NameBox& now, bool forward) {
  Form* form = nameForm();
  if (!form) return;
  const NameBox box = form->editDeleted(now, forward);
  zafSetName(box.text.c_str(), box.start, box.end, 0);
}

// An edit the name rule would refuse is put back.
void WebFrontEnd::nameChanged(std::string_view text, int cursor) {
  Form* form = nameForm();
  if (!form || form->editChanged(text)) return;
  zafSetName(form->editText().c_str(), cursor, cursor, 0);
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

void WebFrontEnd::post(std::function<void()> job) {
  posted_.push_back(std::move(job));
  if (posted_.size() == 1) zafPost();
}

void WebFrontEnd::runPosted() {
  while (!posted_.empty()) {
    auto job = std::move(posted_.front());
    posted_.pop_front();
    job();
  }
}

// The page's box waits for the player; its OK comes back as errorClosed.
void WebFrontEnd::showErrorBox(const std::string& text, std::function<void()> closed) {
  errorClosed_ = std::move(closed);
  zafShowError(text.c_str());
}

void WebFrontEnd::errorClosed() {
  if (auto closed = std::move(errorClosed_)) {
    errorClosed_ = nullptr;
    closed();
  }
}

// ---- the invisible DOM ----

// A small window made later is followed from its making.
void WebFrontEnd::followAccess() {
  if (!main_ || accessFollowed_) return;
  accessFollowed_ = true;
  main_->followAccess();
  for (const auto& s : small_) s->followAccess();
}

// The windows moved: the DOM's elements move with them.
void WebFrontEnd::tellAccessPlaces() const {
  if (main_) main_->tellAccess();
  if (const Window* m = modal()) m->tellAccess();
}

void WebFrontEnd::accessAct(std::string_view window, int id, bool focus) {
  if (!main_ || !program_) return;
  if (window.empty()) {
    MainWindow& main = program_->main();
    if (!focus) main.activate(id);
    else main.focusNode(id);
    followCursor();
    return;
  }
  // A small window acts only while it is the one open.
  Window* open = modal();
  if (open && !focus && window == open->word()) open->form().activate(id);
}

void WebFrontEnd::followCursor() {
  if (!main_ || !program_ || pieces_.size() < 2) return;
  const MainWindow::State& s = program_->main().state();
  if (!s.cursorShown || !s.boardShown() || !view_.show(FieldShown(s.cursorX, s.cursorY))) return;
  boardMoved();
  tellAccessPlaces();
}

// The close sequence has run: the page says that the game ended, with a button to play again.
void WebFrontEnd::quit() { zafEnded(); }

}  // namespace zaf::ui::web
