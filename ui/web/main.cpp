// The page's game: the program made once, and the calls through which the shell
// (zafirella.js) hands it the player's input, the timers' ticks and the repaints.
#include <emscripten/emscripten.h>

#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "CanvasPainter.h"
#include "Cp1250.h"
#include "Desktop.h"
#include "FileSystem.h"
#include "HiscoreError.h"
#include "HiscoreRec.h"
#include "Program.h"
#include "WebFrontEnd.h"

namespace {

using zaf::ui::Form;
using zaf::ui::Point;

zaf::ui::web::WebFrontEnd frontEnd;
std::unique_ptr<zaf::ui::Program> program;

Form* formOf(int window) { return program ? frontEnd.form(window) : nullptr; }

// What the name box holds after an edit that would make it proposed: cut at the first line
// break, at most 20 characters, every one of them one that HISCORE.DAT can hold; nullopt
// refuses the edit whole.
std::optional<std::string> NameText(std::string_view proposed) {
  const std::size_t cut = proposed.find_first_of("\r\n");
  std::string text(proposed.substr(0, cut));
  const auto bytes = zaf::Utf8ToCp1250(text);
  if (!bytes) return std::nullopt;
  if (bytes->size() <= zaf::kHiscoreNameMax) return text;
  // Cut after 20 characters: UTF-8 sequences start at bytes that are not 10xxxxxx.
  std::size_t at = 0;
  for (std::size_t chars = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && chars++ == zaf::kHiscoreNameMax) break;
  }
  text.resize(at);
  return text;
}

// A file that the store would read as a table: exactly five entries, each name within its
// twenty characters. Anything else is not HISCORE.DAT.
bool IsTable(const unsigned char* bytes, std::size_t size) {
  if (size != sizeof(zaf::THiscoreTable)) return false;
  for (std::size_t i = 0; i < static_cast<std::size_t>(zaf::kHiscoreEntries); ++i)
    if (bytes[i * sizeof(zaf::THiscoreRec)] > zaf::kHiscoreNameMax) return false;
  return true;
}

}  // namespace

extern "C" {

// Makes the program and shows the main window: the board, the table, on a first visit the rules.
EMSCRIPTEN_KEEPALIVE void zaf_start() {
  if (program) return;
  program = std::make_unique<zaf::ui::Program>(frontEnd, zaf::desktop::SystemDisplay(), zaf::SystemFileSystem());
  frontEnd.attach(*program);
  program->Form1.FormShow();
}

// kind: 0 press, 1 release, 2 move; (x, y) in form pixels.
EMSCRIPTEN_KEEPALIVE void zaf_mouse(int window, int kind, double x, double y, int doubleClick) {
  Form* form = formOf(window);
  if (!form) return;
  const Point p{x, y};
  if (kind == 0) form->mouseDown(p, doubleClick != 0);
  else if (kind == 1) form->mouseUp(p);
  else form->mouseMove(p);
}

EMSCRIPTEN_KEEPALIVE int zaf_hand(int window, double x, double y) {
  Form* form = formOf(window);
  return form && form->handAt({x, y}) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* zaf_tooltip(int window, double x, double y) {
  Form* form = formOf(window);
  return form ? form->tooltipAt({x, y}) : nullptr;
}

// key: 0 Enter, 1 Escape, 2 Space.
EMSCRIPTEN_KEEPALIVE void zaf_key(int window, int key) {
  if (Form* form = formOf(window)) form->keyPress(static_cast<zaf::ui::Key>(key));
}

EMSCRIPTEN_KEEPALIVE void zaf_tick(int timer) {
  if (program) program->Form1.timer(static_cast<zaf::ui::TimerId>(timer));
}

// Paints the part of a window inside the form rect given.
EMSCRIPTEN_KEEPALIVE void zaf_paint(int window, int left, int top, int width, int height) {
  Form* form = formOf(window);
  if (!form) return;
  zaf::ui::web::CanvasPainter painter;
  form->paint(painter, {left, top, width, height});
}

// The page closes: as the exit button, a name being typed goes in first.
EMSCRIPTEN_KEEPALIVE void zaf_end() {
  if (program) program->end();
}

// The name box's rule: what it holds after an edit that would make it proposed, or nullptr
// to refuse the edit. The text stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* zaf_name_text(const char* proposed) {
  static std::string held;
  const auto text = NameText(proposed);
  if (!text) return nullptr;
  held = *text;
  return held.c_str();
}

// A HISCORE.DAT the player loads into the page: put in place of the stored table, under the
// same lock as a save, and shown. A file that is no table is refused and nothing changes.
EMSCRIPTEN_KEEPALIVE void zaf_import(const unsigned char* bytes, int size) {
  if (!program) return;
  program->Form1.run([&] {
    if (size < 0 || !IsTable(bytes, static_cast<std::size_t>(size)))
      throw std::invalid_argument("Ez a fájl nem Zafirella-ranglista (HISCORE.DAT): a tárolt ranglista változatlan");
    zaf::FileSystem& files = zaf::SystemFileSystem();
    {
      const auto lock = files.lock("HISCORE.DAT");
      std::string temp;
      auto file = files.createTemp("HISCORE.DAT", temp);
      file->write(bytes, static_cast<std::size_t>(size));
      file->sync();
      file->close();
      try {
        files.replace(temp, "HISCORE.DAT");
      } catch (...) {
        files.remove(temp);
        throw;
      }
    }
    program->Form1.Hiscore(false);
  });
}

}  // extern "C"

int main() { return 0; }
