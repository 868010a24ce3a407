// A front end without a screen: records what the windows ask of it, in order, and lets a
// test act as the player (clicks, keys, typing, timer ticks) and as the machine.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

class Program;

class FakeFrontEnd final : public FrontEnd {
 public:
  void invalidate(const Form& form, const Rect& area) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  Desk desk() const override { return screen; }
  PixelRect mainClient() const override { return placed.client; }
  void placeMain(const Placement& placement) override;
  void showModal(Form& form, const PixelRect& client) override;
  void hide(Form& form) override;
  void showError(const std::string& text) override;
  std::string editText(const Form& form, const Control& edit) const override;
  void focusEdit(Form& form, const Control& edit) override;
  void quit() override;

  // The program whose timers tick and whose keys are pressed.
  Program* program = nullptr;
  // The screen the windows are placed on; a test may give another.
  Desk screen{{0, 0, 1024, 768}, {0, 0, 1024, 768}};

  // Calls in order, one line each: "start GameClock 1000", "cue kincs", "show Form2",
  // "place full 0,0 1024x768", "error ...", "quit". Invalidations are counted, not logged.
  std::vector<std::string> log;
  std::vector<std::string> cues;    // names of the cues played
  std::vector<std::string> errors;  // texts of the error boxes
  std::vector<Form*> modal;         // the modal windows shown now, the top one last
  std::array<int, 2> timers{};      // running interval by TimerId, 0 when stopped
  int invalidations = 0;
  std::vector<Rect> dirty;          // every invalidated area since the last clear
  int quits = 0;
  Placement placed;                  // where the main window was put last
  std::map<const Form*, PixelRect> shownAt;  // where each small window was shown last

  Form* top() const { return modal.empty() ? nullptr : modal.back(); }
  bool timerOn(TimerId t) const { return timers[static_cast<std::size_t>(t)] != 0; }
  int interval(TimerId t) const { return timers[static_cast<std::size_t>(t)]; }
  // The log lines that start with prefix, in order.
  std::vector<std::string> calls(const std::string& prefix) const;

  // The player's hand: a press and a release at p, the mouse moving there first as a
  // player's does; a double click is a click and a second press that makes none.
  void click(Form& form, Point p);
  void doubleClick(Form& form, Point p);
  // A tick of a running timer; one that is off does not tick.
  void tick(TimerId timer);
  // A key pressed and let go on a window; held: pressed, repeated that often by the system,
  // and let go.
  void press(Form& form, Key key);
  void hold(Form& form, Key key, int repeats);
  // Types into a form's edit box as its keyboard would, a character at a time: a selection
  // is replaced, and the name rule says what gets in.
  void type(Form& form, const std::string& utf8);
  // Pastes text over the selection, as the edit box's paste does, by the name rule.
  void paste(Form& form, const std::string& utf8);
  bool allSelected(const Form& form) const;
  // Puts text in the edit box as it stands, past the keyboard's rules.
  void setEditText(Form& form, const std::string& utf8);

 private:
  struct Edit {
    std::u32string text;
    bool selected = false;
  };
  void note(std::string line) { log.push_back(std::move(line)); }
  std::map<const Form*, Edit> edits_;
};

// A painter that writes what it is asked to draw, a line each, such as
// "picture Tile 12 300,15" or "text 152,234 1000".
class RecordingPainter final : public Painter {
 public:
  void fillRect(const Rect& r, Rgb color) override;
  void drawPicture(Picture picture, const Rect& clip, bool whiteTransparent) override;
  void drawText(const Rect& r, std::string_view utf8, const FontDesc& font, Align align) override;
  int textWidth(std::string_view utf8, const FontDesc& font) override;

  std::vector<std::string> log;
};

// "Form1", "Form2", "Form3".
std::string FormName(const Form& form);

}  // namespace zaf::ui
