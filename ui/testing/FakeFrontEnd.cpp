// The recording front end of the window tests.
#include "FakeFrontEnd.h"

#include <stdexcept>

#include "NameRule.h"
#include "Program.h"

namespace zaf::ui {
namespace {

// Stands in for the real windows in tests. Each form gets a Window that turns its requests into
// log lines and lists, while the player's methods push input the other way, into the form or the
// program. A shown modal window joins the modal list and a hidden one leaves it, so top() tells
// which window has the player's attention. The edit text stays in the form and only the selection
// is kept here, so an edit hands box() to the form and stores the selection that comes back. A
// form needs makeWindow before its edit box is used, and keys and ticks need program set.
const char* TimerName(TimerId t) { return t == TimerId::GameClock ? "GameClock" : "GainPopUp"; }

std::string Size(const PixelRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Expects well-formed UTF-8, as the lead byte alone decides how far to step. A sequence cut off by
// the end of the string still gives one code point, from the bytes that are there.
std::u32string Decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    // The shift leaves just the lead byte's payload bits: for "ó" (C3 B3) extra is 1, C3 & 1F is
    // 3, and joining the low six bits of B3 gives F3.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    out += cp;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string Encode(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // For example "ő", 0x151, splits into 5 and 0x11 and becomes C5 91.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string At(const Rect& r) { return std::to_string(r.left) + "," + std::to_string(r.top); }

}  // namespace

std::string FormName(const Form& form) { return form.desc().name; }

// A window of the recording: what its form asks of it goes into the front end's log.
class FakeFrontEnd::Window final : public Surface {
 public:
  Window(FakeFrontEnd& fe, Form& form) : fe_(fe), form_(form) {}

  void invalidate(const Rect& area) override {
    ++fe_.invalidations;
    fe_.dirty.push_back(area);
  }
  void showModal(const PixelRect& client) override {
    fe_.modal.push_back(&form_);
    fe_.shownAt[&form_] = client;
    fe_.note("show " + FormName(form_));
  }
  void hideModal() override {
    // Removes the form wherever it stands in the list, not just from the top; if it is not there,
    // only the log line is added.
    std::erase(fe_.modal, &form_);
    fe_.note("hide " + FormName(form_));
  }
  void showEdit(const NameBox& shown) override {
    start = shown.start;
    end = shown.end;
    fe_.note("focus " + FormName(form_));
  }
  void tellRefusal(const std::string& text) override { fe_.note("refused " + text); }
  void accessChanged(const AccessChanges& changes) override { fe_.accessChanges.push_back(changes); }
  void announce(const std::string& text) override { fe_.said.push_back(text); }

  // The edit box as the player sees it: the form's text, the box's selection.
  NameBox box() const { return {form_.editText(), start, end}; }
  // Drops the text of b, because box() reads the text from the form each time.
  void set(const NameBox& b) {
    start = b.start;
    end = b.end;
  }

  int start = 0, end = 0;

 private:
  FakeFrontEnd& fe_;
  Form& form_;
};

FakeFrontEnd::FakeFrontEnd() = default;
// Defined here because destroying windows_ needs the complete Window type, which the header only
// declares.
FakeFrontEnd::~FakeFrontEnd() = default;

void FakeFrontEnd::makeWindow(Form& form, WindowRole) {
  auto& w = windows_[&form];
  // A second call for the same form destroys its earlier window, so attach has to follow to hand
  // the form the new one. Ownership stays in windows_.
  w = std::make_unique<Window>(*this, form);
  form.attach(w.get());
}

FakeFrontEnd::Window& FakeFrontEnd::windowOf(const Form& form) const {
  const auto it = windows_.find(&form);
  if (it == windows_.end()) throw std::logic_error(FormName(form) + " has no window yet");
  return *it->second;
}

// Leaves program as it was, so a test points it at the new program itself. Forms attached to the
// old windows must not use them after this.
void FakeFrontEnd::reset() {
  log.clear();
  cues.clear();
  errors.clear();
  said.clear();
  accessChanges.clear();
  modal.clear();
  timers = {};
  invalidations = 0;
  dirty.clear();
  quits = 0;
  placed = {};
  shownAt.clear();
  windows_.clear();
}

void FakeFrontEnd::startTimer(TimerId timer, int milliseconds) {
  // An interval of 0 would read as stopped, since timerOn() tests for nonzero.
  timers[static_cast<std::size_t>(timer)] = milliseconds;
  note(std::string("start ") + TimerName(timer) + " " + std::to_string(milliseconds));
}

void FakeFrontEnd::stopTimer(TimerId timer) {
  timers[static_cast<std::size_t>(timer)] = 0;
  note(std::string("stop ") + TimerName(timer));
}

void FakeFrontEnd::playCue(Cue cue) {
  cues.emplace_back(CueName(cue));
  note("cue " + std::string(CueName(cue)));
}

void FakeFrontEnd::placeMain(const Placement& placement) {
  placed = placement;
  // Indexed by the frame's enum value, so the names must keep the enum's order.
  static const char* const kFrame[] = {"full", "window", "design"};
  note(std::string("place ") + kFrame[static_cast<std::size_t>(placement.frame)] + " " + Size(placement.client));
}

void FakeFrontEnd::showErrorBox(const std::string& text, std::function<void()> closed) {
  errors.push_back(text);
  note("error " + text);
  // Runs before this call returns, so whatever closed asks for is logged after the error line. It
  // must hold a callable, as an empty std::function throws.
  closed();
}

void FakeFrontEnd::quit() {
  ++quits;
  note("quit");
}

std::vector<std::string> FakeFrontEnd::calls(const std::string& prefix) const {
  std::vector<std::string> out;
  // Matches at position 0 only; an empty prefix returns the whole log.
  for (const auto& line : log)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

void FakeFrontEnd::click(Form& form, Point p) {
  form.mouseMove(p);
  form.mouseDown(p);
  form.mouseUp(p);
}

void FakeFrontEnd::doubleClick(Form& form, Point p) {
  click(form, p);
  form.mouseDown(p, true);
  form.mouseUp(p);
}

void FakeFrontEnd::tick(TimerId timer) {
  // The interval is left alone, so the timer can tick again until something stops it.
  if (timerOn(timer) && program) program->tick(timer);
}

void FakeFrontEnd::press(Form& form, Key key) { hold(form, key, 0); }

void FakeFrontEnd::hold(Form& form, Key key, int repeats) {
  if (!program) return;
  // The repeats reach whichever window is on top by then, as the system sends them.
  program->keyDown(form, key, false);
  // top() is asked anew for each repeat because a key may open or close a modal window; with none
  // open, the main window gets the key.
  for (int i = 0; i < repeats; ++i) program->keyDown(top() ? *top() : static_cast<Form&>(program->main()), key, true);
  program->keyUp(key);
}

// A key a character, as a keyboard types.
void FakeFrontEnd::type(Form& form, const std::string& utf8) {
  Window& w = windowOf(form);
  // The box is read again for each character, so each key starts from the cursor the last one
  // left. Typing "Éva" over the selected "Kalandor" replaces it with "É", then inserts at 1 and 2
  // and ends with the cursor at 3.
  for (char32_t c : Decode(utf8)) w.set(form.editTyped(w.box(), Encode(std::u32string(1, c))));
}

void FakeFrontEnd::paste(Form& form, const std::string& utf8) {
  Window& w = windowOf(form);
  // The text goes over in one call, so the name rule judges the paste as a whole.
  w.set(form.editPasted(w.box(), utf8));
}

void FakeFrontEnd::erase(Form& form, bool forward) {
  Window& w = windowOf(form);
  w.set(form.editDeleted(w.box(), forward));
}

void FakeFrontEnd::select(Form& form, int start, int end) {
  Window& w = windowOf(form);
  w.start = start;
  w.end = end;
}

NameBox FakeFrontEnd::editBox(const Form& form) const { return windowOf(form).box(); }

bool FakeFrontEnd::allSelected(const Form& form) const {
  const auto it = windows_.find(&form);
  // A form without a window gives false here, where editBox() would throw.
  return it != windows_.end() && it->second->box() == AllSelected(form.editText());
}

// ---- RecordingPainter ----

void RecordingPainter::fillRect(const Rect& r, Rgb color) {
  log.push_back("fill " + At(r) + " " + std::to_string(r.width) + "x" + std::to_string(r.height) + " " +
                std::to_string(color.r) + "," + std::to_string(color.g) + "," + std::to_string(color.b));
}

void RecordingPainter::drawPicture(Picture picture, const Rect& clip, bool) {
  // Indexed by the art's enum value, so a new picture kind needs its name at the matching place.
  static const char* const kArt[] = {"None", "Tile", "Sound", "PanelBackground", "NameBackground",
                                     "SummaryBackground", "OkButton", "ClockFace", "Help", "SafeTile"};
  std::string line = std::string("picture ") + kArt[static_cast<std::size_t>(picture.art)];
  if (picture.art == Art::Tile || picture.art == Art::SafeTile || picture.art == Art::Sound) line += " " + std::to_string(picture.index);
  log.push_back(line + " " + At(clip));
}

void RecordingPainter::drawText(const Rect& r, std::string_view utf8, const FontDesc&, Align) {
  log.push_back("text " + At(r) + " " + std::string(utf8));
}

// Every character the same width: enough for the labels whose width follows their text.
int RecordingPainter::textWidth(std::string_view utf8, const FontDesc& font) {
  // Counts characters, not bytes: "Zsófi" is six bytes but five characters, so at height 16 it
  // measures 40.
  return static_cast<int>(Decode(std::string(utf8)).size()) * font.height / 2;
}

}  // namespace zaf::ui
