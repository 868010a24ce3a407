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

class TForm1;

class FakeFrontEnd final : public FrontEnd {
 public:
  void invalidate(const Form& form, const Rect& area) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  void showModal(Form& form) override;
  void hide(Form& form) override;
  void showError(const std::string& text) override;
  std::string editText(const Form& form, const Control& edit) const override;
  void focusEdit(Form& form, const Control& edit) override;
  void closeMain() override;

  // The main window, whose close handler closeMain() runs and whose timers tick.
  TForm1* main = nullptr;

  // Calls in order, one line each: "start Timer2 1500", "cue kincs", "show Form2", "error ...".
  // Invalidations are counted, not logged.
  std::vector<std::string> log;
  std::vector<std::string> cues;    // names of the cues played
  std::vector<std::string> errors;  // texts of the error boxes
  std::vector<Form*> modal;         // the modal windows shown now, the top one last
  std::array<int, 2> timers{};      // running interval by TimerId, 0 when stopped
  int invalidations = 0;
  std::vector<Rect> dirty;          // every invalidated area since the last clear
  bool mainClosed = false;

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
  // Types into a form's edit box as its keyboard would: a selection is replaced, and only
  // characters the high-score file can hold get in, up to the box's length.
  void type(Form& form, const std::string& utf8);
  bool allSelected(const Form& form) const;
  // Puts text in the edit box as it stands, past the keyboard's rules.
  void setEditText(Form& form, const std::string& utf8);

 private:
  struct Edit {
    std::u32string text;
    bool selected = false;
    int maxLength = 0;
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
