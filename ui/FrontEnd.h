// What the windows ask of a platform's front end: make a window for a form, run a timer,
// play a cue, place the main window, run a job soon, show an error box, end. A front end
// only draws, forwards input, runs timers and plays sounds; what a window does, where it
// goes and which key does what are the window layer's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Cue.h"
#include "Shell.h"

namespace zaf::ui {

class Form;

// The main window's two timers.
enum class TimerId : std::uint8_t {
  GameClock,  // a tick a second drains the treasure's worth
  GainPopUp,  // hides the gain pop-up 1.5 s after it was shown
};

// Which window a form is: the main one, or a small one shown modally over it.
enum class WindowRole : std::uint8_t { Main, Small };

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Makes the platform window that shows form, hidden, and attaches it (Form::attach). The
  // main window is made at the start; a small one when it is first shown.
  virtual void makeWindow(Form& form, WindowRole role) = 0;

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

  // Runs job once the event in hand has been handled, never from inside this call.
  virtual void post(std::function<void()> job) = 0;
  // The error box: caption "Zafirella", the error icon, text and one OK button, modal over
  // the window the player is in. closed runs when the player has closed it (before this
  // returns, for a box that waits for the player).
  virtual void showErrorBox(const std::string& text, std::function<void()> closed) = 0;
  // The close sequence has run (Program::end): let the windows go and end the event loop.
  virtual void quit() = 0;
};

}  // namespace zaf::ui
