// A front end without a screen: records what the windows ask of it, in order, and lets a
// test act as the player (clicks, keys, typing, timer ticks) and as the machine.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Form.h"
#include "FrontEnd.h"

namespace zaf::ui {

class Program;

class FakeFrontEnd final : public FrontEnd {
 public:
  FakeFrontEnd();
  ~FakeFrontEnd() override;
  FakeFrontEnd(const FakeFrontEnd&) = delete;
  FakeFrontEnd& operator=(const FakeFrontEnd&) = delete;

  void makeWindow(Form& form, WindowRole role) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  Desk desk() const override { return screen; }
  PixelRect mainClient() const override { return placed.client; }
  void placeMain(const Placement& placement) override;
  // Runs the job at once: the recording has no event in hand to wait for.
  void post(std::function<void()> job) override { job(); }
  // Records the text; the player closes the box at once.
  void showErrorBox(const std::string& text, std::function<void()> closed) override;
  void quit() override;

  // Forgets everything recorded and the windows it made, for a new program; the screen stays.
  void reset();

  // The program whose timers tick and whose keys are pressed.
  Program* program = nullptr;
  // The screen the windows are placed on; a test may give another.
  Desk screen{{0, 0, 1024, 768}, {0, 0, 1024, 768}};

  // Calls in order, one line each: "start GameClock 1000", "cue kincs", "show Form2",
  // "place full 0,0 1024x768", "error ...", "refused ...", "quit". Invalidations are
  // counted, not logged.
  std::vector<std::string> log;
  std::vector<std::string> cues;    // names of the cues played
  std::vector<std::string> errors;  // texts of the error boxes
  std::vector<std::string> said;    // what the windows announced, in order
  std::vector<AccessChanges> accessChanges;  // what a following window told of its description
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
  // Types into a form's edit box as its keyboard would, a character at a time, over the
  // selection; the name rule says what gets in.
  void type(Form& form, const std::string& utf8);
  // Pastes text over the selection, as the edit box's paste does, by the name rule.
  void paste(Form& form, const std::string& utf8);
  // Backspace (forward: Delete) in the edit box.
  void erase(Form& form, bool forward = false);
  // Puts the edit box's cursor or selection there, in characters.
  void select(Form& form, int start, int end);
  // The edit box as the player sees it: its text and selection.
  NameBox editBox(const Form& form) const;
  bool allSelected(const Form& form) const;

 private:
  class Window;
  void note(std::string line) { log.push_back(std::move(line)); }
  Window& windowOf(const Form& form) const;
  std::map<const Form*, std::unique_ptr<Window>> windows_;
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
