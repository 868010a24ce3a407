// The page's game: the program made once, and the calls through which the shell
// (zafirella.js) hands it the canvas's size, the player's input, the timers' ticks and the
// repaints. Pointer positions are the canvas's device pixels.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CanvasPainter.h"
#include "Catalogue.h"
#include "Desktop.h"
#include "FileSystem.h"
#include "FirstView.h"
#include "HiscoreRec.h"
#include "NameRule.h"
#include "PageClosing.h"
#include "Program.h"
#include "Random.h"
#include "WebFrontEnd.h"

namespace {

// clang-format off
// The rules' text over the main window's form rectangle (x, y, w, h), or hidden. While the
// board is laid out apart (a small screen), the form lies there as the board's view puts it
// (its corner at device pixel (originX, originY), scale device pixels a form pixel), cut at
// the board's place (left, top, right, bottom); scale 0 when the whole form shows.
EM_JS(void, zafRules, (int shown, int x, int y, int w, int h, double originX, double originY, double scale, int left,
                       int top, int right, int bottom), {
  Module.zaf.rules(shown !== 0, x, y, w, h, originX, originY, scale, left, top, right, bottom);
});
// A table went into the storage: the page may ask the browser to keep it.
EM_JS(void, zafStored, (), { Module.zaf.stored(); });
// clang-format on

// The browser's storage, telling the page when a table has gone in.
class Told final : public zaf::FileSystem {
 public:
  explicit Told(zaf::FileSystem& files) : files_(files) {}
  std::unique_ptr<zaf::File> openExisting(const std::string& path) override { return files_.openExisting(path); }
  void checkReplaceable(const std::string& path) override { files_.checkReplaceable(path); }
  std::unique_ptr<zaf::File> createTemp(const std::string& path, std::string& tempName) override {
    return files_.createTemp(path, tempName);
  }
  void replace(const std::string& from, const std::string& to) override {
    files_.replace(from, to);
    zafStored();
  }
  void remove(const std::string& path) noexcept override { files_.remove(path); }
  std::string resolve(const std::string& path) override { return files_.resolve(path); }
  std::unique_ptr<zaf::FileLock> lock(const std::string& path) override { return files_.lock(path); }
  bool placeNew(const std::string& from, const std::string& to) override { return files_.placeNew(from, to); }

 private:
  zaf::FileSystem& files_;
};

zaf::ui::web::WebFrontEnd frontEnd;
zaf::Random boards;  // what the boards are dealt from
Told storage(zaf::SystemFileSystem());
std::unique_ptr<zaf::ui::Program> program;
zaf::ui::Options options;
int canvasWidth = 1, canvasHeight = 1;

// What the page was last told of the rules: shown, and where.
struct RulesState {
  bool shown = false;
  zaf::ui::Rect rect;
  double originX = 0, originY = 0, scale = 0;  // the board's view while it is apart
  zaf::ui::PixelRect place;
  bool operator==(const RulesState&) const = default;
} told;

}  // namespace

extern "C" {

// Makes the program on a canvas of width x height device pixels and opens the main window:
// the board, the table, on a first visit the rules. A page is an ordinary window: the
// display and the desktop are left alone. languages: the page's choice ("lang" in its
// address) and the browser's languages, most wanted first, separated by commas.
// colourSafe: the far hints in the look the page's menu keeps.
EMSCRIPTEN_KEEPALIVE void zaf_start(int width, int height, const char* languages, int colourSafe) {
  if (program) return;
  std::vector<std::string> wanted;
  for (std::string_view list = languages ? languages : ""; !list.empty();) {
    const std::size_t comma = std::min(list.find(','), list.size());
    if (comma > 0) wanted.emplace_back(list.substr(0, comma));
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  zaf::i18n::Use(zaf::i18n::Choose(wanted));
  options.windowed = true;
  options.colourSafe = colourSafe != 0;
  options.language = std::string(zaf::i18n::InUse());
  program = std::make_unique<zaf::ui::Program>(frontEnd, zaf::desktop::SystemDisplay(), storage, boards, options);
  frontEnd.attach(*program);
  canvasWidth = width;
  canvasHeight = height;
  frontEnd.resize(width, height);
  program->start();
}

EMSCRIPTEN_KEEPALIVE void zaf_resize(int width, int height) {
  canvasWidth = width;
  canvasHeight = height;
  frontEnd.resize(width, height);
}

// The far hints' look, switched in the page's menu: every window is drawn again in it.
EMSCRIPTEN_KEEPALIVE void zaf_colour_safe(int on) {
  options.colourSafe = on != 0;
  if (program) program->main().setColourSafe(options.colourSafe);
}

// The browser entered or left the full screen by itself (its own Escape, a gesture).
EMSCRIPTEN_KEEPALIVE void zaf_full_screen(int on) {
  if (program) program->fullScreenChanged(on != 0);
}

// kind: 0 press, 1 release, 2 move.
EMSCRIPTEN_KEEPALIVE void zaf_pointer(int kind, double x, double y, int doubleClick) {
  if (program) frontEnd.pointer(kind, x, y, doubleClick != 0);
}

// The game's key for the browser's name of a key (KeyboardEvent.key) and its modifiers, or -1
// for a key the game leaves to the browser; the page passes the answer on to zaf_key as it
// stands. editing: the key went to the name's box, which keeps every key but those that close
// its window, and F11. Needs no running game: the page asks while it handles the event.
EMSCRIPTEN_KEEPALIVE int zaf_key_of(const char* name, int ctrl, int alt, int meta, int editing) {
  using zaf::ui::Key;
  if (!name || alt || meta) return -1;
  const std::string_view key = name;
  struct Named {
    std::string_view name;
    Key key;
  };
  // The browser keeps Ctrl+N (and on some systems Ctrl+Q) for itself: F2 deals there.
  constexpr Named kWithCtrl[] = {{"n", Key::CtrlN}, {"N", Key::CtrlN}, {"q", Key::CtrlQ}, {"Q", Key::CtrlQ}};
  constexpr Named kPlain[] = {{"Enter", Key::Enter}, {"Escape", Key::Escape}, {" ", Key::Space},
                              {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
                              {"ArrowDown", Key::Down}, {"F1", Key::F1}, {"F2", Key::F2}, {"F11", Key::F11},
                              {"m", Key::M}, {"M", Key::M}};
  for (const Named& n : ctrl ? std::span<const Named>(kWithCtrl) : std::span<const Named>(kPlain)) {
    if (n.name != key) continue;
    if (editing && !zaf::ui::NameBoxHandsOn(n.key)) return -1;
    return static_cast<int>(n.key);
  }
  return -1;
}

// key: as zaf_key_of answered; down: pressed (repeat: held) or released.
EMSCRIPTEN_KEEPALIVE void zaf_key(int key, int down, int repeat) {
  using zaf::ui::Key;
  if (!program || key < 0 || key >= static_cast<int>(Key::Count)) return;
  const Key k = static_cast<Key>(key);
  if (down) {
    program->keyDown(frontEnd.keyWindow(), k, repeat != 0);
    frontEnd.followCursor();
  } else {
    program->keyUp(k);
  }
}

// The page lost the keyboard: the keys held will not come up here.
EMSCRIPTEN_KEEPALIVE void zaf_keys_lost() {
  if (program) program->keysLost();
}

EMSCRIPTEN_KEEPALIVE void zaf_tick(int timer) {
  if (program) program->tick(static_cast<zaf::ui::TimerId>(timer));
}

// ---- fingers ----

// A finger at device pixel (x, y), at a time in milliseconds: 0 down, 1 move, 2 up, 3 the
// touches were taken away. The game says what the fingers mean.
EMSCRIPTEN_KEEPALIVE void zaf_touch(int kind, int finger, double x, double y, double milliseconds) {
  if (program) frontEnd.touch(kind, finger, x, y, milliseconds);
}

// The main window's parts as they lie now, as JSON for the page's tests: the device pixels a
// CSS pixel, the board's zoom and the zoom at which a field is a fingertip's, and each part's
// form rectangle, its place in device pixels and the fit that puts the form there. Valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* zaf_view() {
  static std::string json;
  const auto number = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return std::string(text);
  };
  json = "{\"ratio\":" + number(frontEnd.ratio()) + ",\"zoom\":" + number(frontEnd.boardView().zoom()) +
         ",\"readableZoom\":" + number(frontEnd.boardView().readableZoom()) + ",\"parts\":[";
  const char* comma = "";
  for (const zaf::ui::Piece& p : frontEnd.mainParts()) {
    json += std::string(comma) + "{\"board\":" + (p.board ? "true" : "false") + ",\"form\":[" +
            std::to_string(p.form.left) + ',' + std::to_string(p.form.top) + ',' + std::to_string(p.form.width) +
            ',' + std::to_string(p.form.height) + "],\"screen\":[" + std::to_string(p.screen.left) + ',' +
            std::to_string(p.screen.top) + ',' + std::to_string(p.screen.right) + ',' +
            std::to_string(p.screen.bottom) + "],\"scale\":" + number(p.fit.scale) + ",\"x\":" +
            number(p.fit.offsetX) + ",\"y\":" + number(p.fit.offsetY) + '}';
    comma = ",";
  }
  json += "]}";
  return json.c_str();
}

// Repaints the device pixels from (left, top) to (right, bottom). The rules are the page's
// text over the canvas: it is told when they open, close or move.
EMSCRIPTEN_KEEPALIVE void zaf_paint(int left, int top, int right, int bottom) {
  if (!program) return;
  frontEnd.paint({left, top, right, bottom});
  RulesState now;
  const zaf::ui::Control& help = program->main().control(zaf::ui::MainControl::Help);
  now.shown = help.visible;
  now.rect = help.rect;
  if (const std::optional<zaf::ui::Piece> board = frontEnd.boardPart()) {
    now.originX = board->fit.offsetX;
    now.originY = board->fit.offsetY;
    now.scale = board->fit.scale;
    now.place = board->screen;
  }
  if (now == told) return;
  told = now;
  zafRules(now.shown ? 1 : 0, now.rect.left, now.rect.top, now.rect.width, now.rect.height, now.originX, now.originY,
           now.scale, now.place.left, now.place.top, now.place.right, now.place.bottom);
}

// What the next visit shows before the game has arrived: the view a fresh start paints in
// the language and look in use, with the table as it is stored now; "" when the start would
// report an error. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zaf_first_view() {
  static std::string view;
  view = program ? zaf::ui::web::FirstView(storage, options) : std::string();
  return view.c_str();
}

// The page closes, or the player asked to leave: the one close sequence; a name being typed
// goes in first.
EMSCRIPTEN_KEEPALIVE void zaf_end() {
  if (program) program->end();
}

// The name's <input>: what the player typed (kind 0), pasted (1), or deleted backwards (2)
// or forwards (3) over the box as it stood (start, end: its selection in characters). The
// name rule decides, and the box is set to what it then holds.
EMSCRIPTEN_KEEPALIVE void zaf_name_edit(int kind, const char* text, int start, int end) {
  if (!program) return;
  const zaf::ui::NameBox now{frontEnd.nameText(), start, end};
  if (kind <= 1) frontEnd.nameTyped(now, text ? text : "", kind == 1);
  else frontEnd.nameDeleted(now, kind == 3);
}

// The <input>'s own editing (an input method, undo) left text in it, the cursor at cursor.
EMSCRIPTEN_KEEPALIVE void zaf_name_changed(const char* text, int cursor) {
  if (program) frontEnd.nameChanged(text ? text : "", cursor);
}

// The player closed the error box.
EMSCRIPTEN_KEEPALIVE void zaf_error_closed() {
  if (program) frontEnd.errorClosed();
}

// What the game asked to run once the event in hand was done.
EMSCRIPTEN_KEEPALIVE void zaf_run_posted() { frontEnd.runPosted(); }

// The page's invisible DOM: from now on it follows what the windows describe. Asked once the
// game's first frame is whole, so that the start waits for none of it.
EMSCRIPTEN_KEEPALIVE void zaf_access_start() {
  if (program) frontEnd.followAccess();
}

// A reader acted on the DOM's node id of window ("" the main window, "name", "summary"): its
// default action (a button's click, a field's reveal), or (focus) the focus put on it.
EMSCRIPTEN_KEEPALIVE void zaf_access_act(const char* window, int id, int focus) {
  if (program) frontEnd.accessAct(window ? window : "", id, focus != 0);
}

// The page's own words in the language in use (its source texts are Hungarian, as here).
EMSCRIPTEN_KEEPALIVE const char* zaf_tr(const char* text) { return zaf::i18n::tr(text); }

// The language in use, for the page's lang attribute.
EMSCRIPTEN_KEEPALIVE const char* zaf_language() { return zaf::i18n::InUse().data(); }

// A HISCORE.DAT the player loads into the page: put in place of the stored table, under the
// same lock as a save, and shown at once. The store refuses a file that is no table the game
// could have written, with its own errors, and nothing changes.
EMSCRIPTEN_KEEPALIVE void zaf_import(const unsigned char* bytes, int size) {
  if (!program || size < 0) return;
  program->main().run([&] { program->session().importTable({bytes, static_cast<std::size_t>(size)}); });
}

// The stored table's 160 bytes for the player to keep, or nullptr when there is none to give
// (the error box says why). They stay valid until the next call.
EMSCRIPTEN_KEEPALIVE const unsigned char* zaf_export() {
  static std::array<unsigned char, sizeof(zaf::THiscoreTable)> held;
  if (!program) return nullptr;
  bool done = false;
  program->main().run([&] {
    held = program->session().exportTable();
    done = true;
  });
  return done ? held.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int zaf_table_size() { return static_cast<int>(sizeof(zaf::THiscoreTable)); }

// Another tab saved a record (the page's storage event): the table shown is read again.
EMSCRIPTEN_KEEPALIVE void zaf_table_changed() {
  if (program) program->main().run([] { program->session().reloadTable(); });
}

// The page is closing: nothing can be waited for any more, so a save goes ahead without the
// lock, and the one close sequence runs (a name being typed goes in first).
EMSCRIPTEN_KEEPALIVE void zaf_page_closing() {
  zaf::PageClosing();
  if (program) program->end();
}

}  // extern "C"

int main() { return 0; }
