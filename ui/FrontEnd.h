// What the windows ask of a platform's front end: repaint, run a timer, play a cue, place
// and show a window, report an error, host the edit box, end. A front end only draws,
// forwards input, runs timers and plays sounds; what a window does, where it goes and which
// key does what are the window layer's.
#pragma once

#include <cstdint>
#include <string>

#include "Cue.h"
#include "Form.h"
#include "Shell.h"

namespace zaf::ui {

// The main window's two timers.
enum class TimerId : std::uint8_t {
  GameClock,  // a tick a second drains the treasure's worth
  GainPopUp,  // hides the gain pop-up 1.5 s after it was shown
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Part of a form changed: repaint it soon, never from inside this call.
  virtual void invalidate(const Form& form, const Rect& area) = 0;
  // Starts a timer with its interval, restarting it when it runs; stopping an idle one is
  // harmless. Its ticks go to Program::tick.
  virtual void startTimer(TimerId timer, int milliseconds) = 0;
  virtual void stopTimer(TimerId timer) = 0;
  // Starts a cue at once, cutting the one that plays; never waits.
  virtual void playCue(Cue cue) = 0;
  // A game is about to start: have the cues ready for it. Before the first game nothing
  // sounds, so a front end may leave its sounds unloaded until then.
  virtual void prepareCues() {}

  // The screen the main window is on, now.
  virtual Desk desk() const = 0;
  // Where the main window's client area is now (the player may have moved or sized it);
  // empty before it is placed.
  virtual PixelRect mainClient() const = 0;
  // Puts the main window there, framed so, and shows it.
  virtual void placeMain(const Placement& placement) = 0;
  // A small window with its client area at client, modal over the main window (which takes
  // no input meanwhile); returns at once. Closing it in any way calls its Form::close().
  virtual void showModal(Form& form, const PixelRect& client) = 0;
  virtual void hide(Form& form) = 0;
  // The error box: caption "Zafirella", the error icon and one OK button. It may open once
  // the event in hand has been handled; the program goes on after it.
  virtual void showError(const std::string& text) = 0;
  // A form's edit box: its text (UTF-8), and the focus with all of it selected. What the box
  // takes is NameBoxText's to say.
  virtual std::string editText(const Form& form, const Control& edit) const = 0;
  virtual void focusEdit(Form& form, const Control& edit) = 0;
  // The close sequence has run (Program::end): show the errors still waiting, then let the
  // windows go and end the event loop.
  virtual void quit() = 0;
};

}  // namespace zaf::ui
