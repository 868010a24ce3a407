// The browser's front end: the three windows on one canvas that fills the page, the timers,
// the cues, the error box and the name's <input>, all owned by the page's shell
// (zafirella.js). Where a window lies and how it scales is the window layer's (Fit, Shell);
// this side carries it out in the canvas's device pixels and forwards the player's input.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Fit.h"
#include "FrontEnd.h"
#include "Program.h"
#include "Touch.h"

namespace zaf::ui::web {

class WebFrontEnd final : public FrontEnd {
 public:
  WebFrontEnd();
  ~WebFrontEnd() override;

  // The program whose windows this front end shows; set once, before any of its events.
  void attach(Program& program) { program_ = &program; }
  // The canvas now holds width x height device pixels: the page is the screen, and the main
  // window fills it.
  void resize(int width, int height);

  // A pointer at device pixel (x, y): 0 press, 1 release, 2 move. The main window takes
  // nothing while a small window is open, and a small window only what lands on it.
  void pointer(int kind, double x, double y, bool doubleClick);
  // A finger at device pixel (x, y) at a time in milliseconds: 0 down, 1 move, 2 up, 3 the
  // touches were taken away. A tap is the mouse's click there; over the board's part of a
  // small screen a drag pans it and a pinch or a double tap zooms it.
  void touch(int kind, int finger, double x, double y, double milliseconds);
  // The main window's parts as they lie now: one, the whole form, on a large screen; on a
  // small one the board (its fit zoomed and panned) and the side panel.
  std::vector<Piece> mainParts() const;
  // The board's part and its view while the board is laid out apart; none on a large screen.
  std::optional<Piece> boardPart() const;
  const BoardView& boardView() const { return view_; }
  double ratio() const { return ratio_; }
  // Repaints the device pixels of area: the main window, the margins in its colour, and the
  // small window open over it.
  void paint(const PixelRect& area);
  // The window that keys go to: the small window open, else the main window.
  Form& keyWindow();
  // The name's <input>, as the player edits it: typed or pasted text, Backspace or Delete
  // (forward), over the box as it stands; or the box's own editing left text in it.
  // What the name box holds now.
  std::string nameText() const;
  void nameTyped(const NameBox& now, std::string_view text, bool pasted);
  void nameDeleted(const NameBox& now, bool forward);
  void nameChanged(std::string_view text, int cursor);
  // The player closed the error box.
  void errorClosed();
  // The jobs posted since the last call, in order.
  void runPosted();
  // The page's invisible DOM follows the windows' descriptions from now on.
  void followAccess();
  // A reader acted on node id of window ("" the main window, "name", "summary"): its
  // default action, or (focus) the focus put on it, which the keyboard's cursor follows.
  void accessAct(std::string_view window, int id, bool focus);
  // A key was pressed: on a zoomed board the view follows the keyboard's cursor.
  void followCursor();

  void makeWindow(Form& form, WindowRole role) override;
  void startTimer(TimerId timer, int milliseconds) override;
  void stopTimer(TimerId timer) override;
  void playCue(Cue cue) override;
  void prepareCues() override;
  Desk desk() const override;
  PixelRect mainClient() const override;
  void placeMain(const Placement& placement) override;
  void post(std::function<void()> job) override;
  void showErrorBox(const std::string& text, std::function<void()> closed) override;
  void quit() override;

 private:
  class Window;
  Window* modal() const;
  Form* nameForm() const;
  void boardMoved();
  void touchEnded();
  PixelRect smallClient(const Form& form) const;
  void tellAccessPlaces() const;

  Program* program_ = nullptr;
  int width_ = 1, height_ = 1;
  std::unique_ptr<Window> main_;
  std::vector<std::unique_ptr<Window>> small_;
  std::deque<std::function<void()>> posted_;
  std::function<void()> errorClosed_;
  bool placed_ = false;

  // The main window on this screen, and what the fingers do to its board.
  double ratio_ = 1;  // device pixels a CSS pixel
  std::vector<Piece> pieces_;
  BoardView view_;
  Gestures gestures_;
  std::set<int> fingers_;
  bool onBoard_ = false;  // the touch in hand began on the board's part
  bool panned_ = false;   // the touch in hand moved the board
  bool accessFollowed_ = false;
};

}  // namespace zaf::ui::web
