// The page's game: the program made once, and the calls through which the shell
// (zafirella.js) hands it the canvas's size, the player's input, the timers' ticks and the
// repaints. Pointer positions are the canvas's device pixels.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Catalogue.h"
#include "Desktop.h"
#include "FileSystem.h"
#include "HiscoreRec.h"
#include "NameRule.h"
#include "PageClosing.h"
#include "Program.h"
#include "Random.h"
#include "WebFrontEnd.h"

namespace {

zaf::ui::web::WebFrontEnd frontEnd;
zaf::Random boards;  // what the boards are dealt from
std::unique_ptr<zaf::ui::Program> program;

}  // namespace

extern "C" {

// Makes the program on a canvas of width x height device pixels and opens the main window:
// the board, the table, on a first visit the rules. A page is an ordinary window: the
// display and the desktop are left alone. languages: the page's choice ("lang" in its
// address) and the browser's languages, most wanted first, separated by commas.
EMSCRIPTEN_KEEPALIVE void zaf_start(int width, int height, const char* languages) {
  if (program) return;
  std::vector<std::string> wanted;
  for (std::string_view list = languages ? languages : ""; !list.empty();) {
    const std::size_t comma = std::min(list.find(','), list.size());
    if (comma > 0) wanted.emplace_back(list.substr(0, comma));
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  zaf::i18n::Use(zaf::i18n::Choose(wanted));
  zaf::ui::Options options;
  options.windowed = true;
  options.language = std::string(zaf::i18n::InUse());
  program = std::make_unique<zaf::ui::Program>(frontEnd, zaf::desktop::SystemDisplay(), zaf::SystemFileSystem(),
                                               boards, options);
  frontEnd.attach(*program);
  frontEnd.resize(width, height);
  program->start();
}

EMSCRIPTEN_KEEPALIVE void zaf_resize(int width, int height) { frontEnd.resize(width, height); }

// kind: 0 press, 1 release, 2 move.
EMSCRIPTEN_KEEPALIVE void zaf_pointer(int kind, double x, double y, int doubleClick) {
  if (program) frontEnd.pointer(kind, x, y, doubleClick != 0);
}

// key: 0 Enter, 1 Escape, 2 Space, 3 F11, 4 to 7 the arrows (left, right, up, down), 8 F1,
// 9 F2, 10 M, 11 Ctrl+N, 12 Ctrl+Q; down: pressed (repeat: held) or released.
EMSCRIPTEN_KEEPALIVE void zaf_key(int key, int down, int repeat) {
  using zaf::ui::Key;
  // By name, not by the enum's order: the shell's numbers stay put when keys are added.
  constexpr Key kKeys[] = {Key::Enter, Key::Escape, Key::Space, Key::F11, Key::Left, Key::Right, Key::Up,
                           Key::Down, Key::F1, Key::F2, Key::M, Key::CtrlN, Key::CtrlQ};
  if (!program || key < 0 || key >= static_cast<int>(std::size(kKeys))) return;
  const Key k = kKeys[key];
  if (down) program->keyDown(frontEnd.keyWindow(), k, repeat != 0);
  else program->keyUp(k);
}

// The page lost the keyboard: the keys held will not come up here.
EMSCRIPTEN_KEEPALIVE void zaf_keys_lost() {
  if (program) program->keysLost();
}

EMSCRIPTEN_KEEPALIVE void zaf_tick(int timer) {
  if (program) program->tick(static_cast<zaf::ui::TimerId>(timer));
}

// Repaints the device pixels from (left, top) to (right, bottom).
EMSCRIPTEN_KEEPALIVE void zaf_paint(int left, int top, int right, int bottom) {
  if (program) frontEnd.paint({left, top, right, bottom});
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
